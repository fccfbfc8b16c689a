// The picture dialog's file-type list of every language against the extensions the program takes.
#include "picture/picture_kind.h"
#include "platform/ui_texts.h"
#include "support/shift_jis.h"
#include "ui/file_filter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace orvanel;

namespace {

// Checks that each language's picture filter agrees with kPictureExtensions. PictureFilterEntries
// takes the text through NulSeparatedFilter, as the dialog does, and cuts it into entries of a
// name and its extensions; three tests then compare the entries with the table or with their own
// names. The last entry is held to every extension, each one before it to a single kind, so the
// order of the entries matters.
struct FilterEntry {
    std::string name;
    std::vector<std::string> extensions; // of the "*.ext" patterns, with their dots
};

// Keeps empty parts: "a;;b" gives "a", "" and "b", and an empty text gives one empty part, so the
// result is never empty.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = text.find(separator, start)) != std::string::npos;
         start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The tests loop over this list, so a language left out of it goes unchecked.
constexpr UiLanguage kLanguages[] = {UiLanguage::Japanese, UiLanguage::English};

// The list of a language as the dialog reads it (its NUL-separated form), entry by entry.
std::vector<FilterEntry> PictureFilterEntries(UiLanguage language) {
    std::string list =
        NulSeparatedFilter(LanguageText(language, TextId::PictureFilter), IsShiftJisLeadByte);
    // Without the cut, Split would add empty parts at the end.
    list.resize(list.size() - 2); // the two NULs that end it
    const std::vector<std::string> parts = Split(list, '\0');
    EXPECT_EQ(parts.size() % 2, 0u) << "a name without patterns";
    std::vector<FilterEntry> entries;
    // Steps by pairs; a name left without patterns at the end is skipped here, after the check
    // above has failed.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        FilterEntry entry{parts[i], {}};
        for (const std::string& pattern : Split(parts[i + 1], ';')) {
            EXPECT_EQ(pattern.rfind("*.", 0), 0u) << pattern;
            // "*.bmp" becomes ".bmp", the form used in kPictureExtensions.
            entry.extensions.push_back(pattern.substr(1));
        }
        entries.push_back(entry);
    }
    return entries;
}

PictureKind KindOfExtension(const std::string& extension) {
    for (const PictureExtension& known : kPictureExtensions) {
        if (extension == known.extension) return known.kind;
    }
    return PictureKind::None;
}

std::set<std::string> AllPictureExtensions() {
    std::set<std::string> all;
    for (const PictureExtension& known : kPictureExtensions)
        all.insert(known.extension);
    return all;
}

TEST(PictureFilter, ItsLastEntryNamesEveryPictureExtensionOnce) {
    for (const UiLanguage language : kLanguages) {
        SCOPED_TRACE(static_cast<int>(language));
        const std::vector<FilterEntry> entries = PictureFilterEntries(language);
        ASSERT_FALSE(entries.empty());
        const std::vector<std::string>& last = entries.back().extensions;
        EXPECT_EQ(std::set<std::string>(last.begin(), last.end()), AllPictureExtensions());
        // A set hides repeats, so the counts are compared too: one extension listed twice leaves
        // the sets equal and the sizes apart.
        EXPECT_EQ(last.size(), AllPictureExtensions().size());
    }
}

TEST(PictureFilter, EveryOtherEntryHoldsEveryExtensionOfOneKindAndNothingElse) {
    for (const UiLanguage language : kLanguages) {
        SCOPED_TRACE(static_cast<int>(language));
        const std::vector<FilterEntry> entries = PictureFilterEntries(language);
        ASSERT_FALSE(entries.empty());
        std::set<PictureKind> kindsListed;
        // Leaves out the last entry, which mixes the kinds. With one entry alone the loop does
        // nothing, and the check of the kinds listed fails.
        for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
            const FilterEntry& entry = entries[i];
            ASSERT_FALSE(entry.extensions.empty()) << entry.name;
            // The first extension fixes the kind; the entry must then hold exactly that kind's
            // extensions.
            const PictureKind kind = KindOfExtension(entry.extensions.front());
            EXPECT_NE(kind, PictureKind::None) << entry.name;
            std::set<std::string> ofTheKind;
            for (const PictureExtension& known : kPictureExtensions) {
                if (known.kind == kind) ofTheKind.insert(known.extension);
            }
            EXPECT_EQ(std::set<std::string>(entry.extensions.begin(), entry.extensions.end()),
                      ofTheKind)
                << entry.name;
            EXPECT_TRUE(kindsListed.insert(kind).second) << entry.name << " lists a kind again";
        }
        EXPECT_EQ(kindsListed, (std::set<PictureKind>{PictureKind::Bitmap, PictureKind::Jpeg}));
    }
}

TEST(PictureFilter, EachNameShowsItsPatterns) {
    for (const UiLanguage language : kLanguages) {
        for (const FilterEntry& entry : PictureFilterEntries(language)) {
            std::string patterns;
            for (const std::string& extension : entry.extensions) {
                patterns += (patterns.empty() ? "*" : ";*") + extension;
            }
            const std::string shown = " (" + patterns + ")";
            // Guards the subtraction: for a shorter name it would wrap and substr would throw.
            ASSERT_GE(entry.name.size(), shown.size()) << entry.name;
            EXPECT_EQ(entry.name.substr(entry.name.size() - shown.size()), shown) << entry.name;
        }
    }
}

} // namespace
