"""The pages books.py writes, as the encyclopaedia's HTML engine (litehtml 0.6) shows them:
exponents as superscript characters (it does not raise a SUP element) and the Dictionary's
start page with its folder names' dashes escaped once. Checks the functions on small cases,
then the books built into the installation tree given as the argument.
Usage: books_test.py TREE_DIR"""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import books  # noqa: E402

TREE = sys.argv.pop(1) if len(sys.argv) > 1 else None


class Superscripts(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("1.2671 &times; 10<SUP>8</SUP> km<SUP>3</SUP>/s<SUP>2</SUP>",
             "1.2671 &times; 10&#8312; km&#179;/s&#178;"),
            ("10<sup>-9</sup>", "10&#8315;&#8313;"),
            ("10<SUP>&minus;12</SUP>", "10&#8315;&#185;&#178;"),
            ("10<SUP>+40</SUP>", "10&#8314;&#8308;&#8304;"),
            ("x<SUP>th</SUP>", "x<SUP>th</SUP>"),  # words stay as they are
            ("x<SUP></SUP>", "x<SUP></SUP>"),
        ]
        for given, expected in cases:
            self.assertEqual(books.superscripts(given), expected, given)

    def test_long_runs_of_preformatted_text_are_folded(self):
        cases = [
            ("a " + "*" * 60 + " b", "a " + "*" * 60 + " b"),        # as long as a line may be
            ("*" * 61, "*" * 60 + "\n*"),
            ("x\n" + "=" * 130 + "\ny", "x\n" + "=" * 60 + "\n" + "=" * 60 + "\n" + "=" * 10 + "\ny"),
            ("http://a.fr/?" + "n" * 40 + " tail", "http://a.fr/?" + "n" * 40 + " tail"),
        ]
        for given, expected in cases:
            self.assertEqual(books.fold_runs(given), expected, given)

    def test_numbers_of_the_tables(self):
        self.assertEqual(books.superscripts(books.number_text(1.2671e8, 5)), "1.2671 &times; 10&#8312;")
        self.assertEqual(books.superscripts(books.number_text(6.6845871240557935e-9, 3)), "6.68 &times; 10&#8315;&#8313;")


class ContentsPage(unittest.TestCase):
    def test_folder_names_are_escaped_once(self):
        chapters = [books.Chapter(1, "Io", "Moons/Jupiter", "", "x"), books.Chapter(2, "Sun & stars", "Stars", "", "y"),
                    books.Chapter(3, "Orbit", "", "", "z")]
        page = books.contents_page(chapters, "dict", "Dictionary of Astronomy")
        self.assertIn("<H2>Moons &ndash; Jupiter</H2>", page)
        self.assertIn("<H2>Chapters</H2>", page)
        self.assertIn("Sun &amp; stars", page)
        self.assertNotIn("&amp;ndash;", page)


@unittest.skipIf(TREE is None, "no installation tree given")
class BuiltBooks(unittest.TestCase):
    def read(self, path):
        with open(os.path.join(TREE, path), encoding="utf-8") as f:
            return f.read()

    def test_the_dictionary_start_page_has_no_double_escapes(self):
        page = self.read("media/Dictionary/start.htm")
        self.assertNotIn("&amp;ndash;", page)
        self.assertIn("&ndash;", page)

    def test_no_exponent_is_left_in_a_sup_element(self):
        for name in ("media/Dictionary/dict.htm", "media/RecBreak/recbrk.htm"):
            text = self.read(name)
            self.assertEqual(re.findall(r"<SUP>[-+0-9]+</SUP>", text, flags=re.IGNORECASE), [], name)
        self.assertIn("10&#8312;", self.read("media/Dictionary/dict.htm") + self.read("media/RecBreak/recbrk.htm"))


if __name__ == "__main__":
    unittest.main()
