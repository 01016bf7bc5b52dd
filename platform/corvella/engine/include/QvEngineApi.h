// Export marker of the sky engine library (qvengine): the shared library shows only the
// names marked with it.
#ifndef QVENGINE_API_H
#define QVENGINE_API_H

#define QVENGINE_API __attribute__((visibility("default")))

#endif  // QVENGINE_API_H
