// Export marker of the Facetra library.
#ifndef FACETRA_API_H
#define FACETRA_API_H

#define FACETRA_API __attribute__((visibility("default")))

#endif  // FACETRA_API_H
