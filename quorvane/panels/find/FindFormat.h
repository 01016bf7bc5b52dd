// Formatting of the find files' texts. The texts are data (a damaged or hand-edited file may
// hold any conversion), so only the conversions the caller gives arguments for are
// expanded; anything else is copied as text and nothing can read past the arguments.
#ifndef QVFIND_FINDFORMAT_H
#define QVFIND_FINDFORMAT_H

// FormatIdentifiers: format with the two words as its arguments, at most size - 1 bytes and
// a NUL (nothing when size < 1). Conversions: flags "-0+ #", a width of at most two digits
// and d i u x X take the next word (a third conversion and later ones are copied as text);
// "%%" gives '%'; any other '%' is copied as text.
void FormatIdentifiers(char* out, int size, const char* format, long word0, long word1);

// FormatWithName: an action caption with its first "%s" replaced by name and "%%" by '%';
// any other '%' is copied as text. At most size - 1 bytes and a NUL.
void FormatWithName(char* out, int size, const char* caption, const char* name);

#endif  // QVFIND_FINDFORMAT_H
