// Keyword folding and comparison, shared by the keyword index (KWDIndex.h) and the place
// catalogues (Features.h).
//
// Folding: the double-quote character is dropped; accented letters are replaced after the
// program's folding table, the raw data "ClearStringData" (four NUL-terminated Windows-1252
// strings: letters replaced by one letter, their replacements position by position, letters
// replaced by two letters, the pairs). The table is loaded on first use through the
// program's data loader (ProgramStrings.h); until then, or without one, a list is empty (as
// is a list whose first character is '-').
#ifndef QVPANELFILES_KEYWORD_H
#define QVPANELFILES_KEYWORD_H

#include <cstddef>
#include <string>
#include <string_view>

// FoldedText: text folded (it may grow: each two-letter replacement adds one byte).
std::string FoldedText(std::string_view text);
// FoldText: text rewritten folded in place, within size bytes with its NUL (cut when the
// folded text is longer).
void FoldText(char* text, std::size_t size);

// KeywordCompare: -1, 0 or 1 as key sorts before, with or after keyword: both cut to 255
// bytes, folded, upper-cased (ASCII letters), without their blanks (a designation typed
// with or without its space meets the keyword), then compared naturally (NaturalCompare) with
// the natural-order flag, else byte by byte as unsigned characters.
int KeywordCompare(const char* key, const char* keyword, bool natural);
// KeywordKey: key prepared as KeywordCompare prepares it (cut, folded, upper-cased, no
// blanks), and
// CompareKeywordKey: KeywordCompare of such a prepared key, for searches that compare one
// key with many keywords.
std::string KeywordKey(const char* key);
int CompareKeywordKey(const std::string& key, const char* keyword, bool natural);
// NaturalCompare: the sign (-1, 0, 1) of the comparison of two texts in which runs of
// digits compare by their value (of any length, without overflow) at the first place where
// both texts hold digits; the rest of the texts then compare byte by byte.
int NaturalCompare(const char* a, const char* b);
// IsNumberedCatalogue: lower-cases name in place; true when it names a catalogue of
// numbered objects (its keywords sort naturally).
bool IsNumberedCatalogue(char* name);

// For the tests: forget the loaded table (the next fold loads it again).
void ResetFoldingTable();

#endif  // QVPANELFILES_KEYWORD_H
