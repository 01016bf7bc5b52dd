// Formatting of the find files' texts. The texts are data (a damaged or hand-edited file may
// hold any conversion), so only the conversions the caller gives arguments for are
// expanded; anything else is copied as text and nothing can read past the arguments.
#ifndef QVFIND_FINDFORMAT_H
#define QVFIND_FINDFORMAT_H

#include <cstddef>
#include <string>

class BaseIDXFile;

// FormatIdentifiers: format with the two words as its arguments, at most size - 1 bytes and
// a NUL (nothing when size < 1). Conversions: flags "-0+ #", a width of at most two digits
// and d i u x X take the next word (a third conversion and later ones are copied as text);
// "%%" gives '%'; any other '%' is copied as text.
void FormatIdentifiers(char* out, int size, const char* format, long word0, long word1);

// FormatWithTexts: format with its first count "%s" replaced by texts[0..count-1] in turn
// and "%%" by '%'; any other '%' (a "%s" past count among them) is copied as text. At most
// size - 1 bytes and a NUL.
void FormatWithTexts(char* out, int size, const char* format, const char* const* texts, int count);

// FormatWithName: an action caption with its first "%s" replaced by name (FormatWithTexts).
void FormatWithName(char* out, int size, const char* caption, const char* name);

// JoinCommandTexts: the command texts nameCount names from firstName (0-based) of index,
// each read with GetEntry into a buffer of entrySize bytes, each followed by ";" and
// separated by "\n". It stops at the first name that cannot be read and before a name that
// would take the text past maxLength characters (a command cut in the middle would run
// something else).
std::string JoinCommandTexts(BaseIDXFile& index, long firstName, long nameCount, int entrySize,
                             std::size_t maxLength);

#endif  // QVFIND_FINDFORMAT_H
