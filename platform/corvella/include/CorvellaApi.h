// Export marker of the Corvella library.
//
// Payload and handler templates carry it too: a receiver tests a payload's dynamic type
// with dynamic_cast, and that only works across shared libraries when the type
// information of every instantiation is visible to all of them.
#ifndef CORVELLA_API_H
#define CORVELLA_API_H

#define CORVELLA_API __attribute__((visibility("default")))

#endif  // CORVELLA_API_H
