// The entry-name rule on its own: what it lets through, what it refuses and why.
#include "ArchiveEntryName.h"
#include "ArchiveEntryNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct NameCase {
    const char* name;
    const char* why; // empty when the name is accepted; else a part of the refusal
};

} // namespace

// Checks the verdict and the wording for single names. A name that breaks both rules is listed
// under the reason that refusal reaches first: "C:/x" also holds a refused character, but the
// drive test comes before the look at the parts.
TEST(ArchiveEntryNameTest, AcceptsPlainRelativeNamesAndRefusesTheRest)
{
    const char* outside = "outside the destination";
    const char* windows = "not a name a Windows file system holds as written";
    // ".. /x" and "..." belong to the Windows reason: no part of them equals "..", but one ends in
    // a space or a dot.
    const std::vector<NameCase> cases = {
        {"ProjectData.KDB", ""},
        {"sub/deeper/Quantity.KDB", ""},
        {"docs/", ""},             // a folder entry
        {"./ProjectData.KDB", ""}, // "." stays where it is on every platform
        {"a//b.txt", ""},
        {".hidden", ""},
        {"a.b/c.d", ""},
        {"CONSOLE.txt", ""}, // only the device names themselves
        {"COM10", ""},
        {"LPT0", ""},
        {"\xe9\xa1\xb9\xe7\x9b\xae/\xc3\xa9t\xc3\xa9.KDB", ""},
        {"", outside},
        {"../x", outside},
        {"a/../../x", outside},
        {"a\\..\\x", outside},
        {"/tmp/x", outside},
        {"\\x", outside},
        {"\\\\server\\share\\x", outside},
        {"C:/x", outside},
        {"c:x", outside},
        {"docs /x.txt", windows},
        {"docs./x.txt", windows},
        {"x.txt ", windows},
        {"ProjectData.KDB.", windows},
        {". /x", windows},
        {".. /x", windows},
        {"a/.. ./.. ./x", windows},
        {"...", windows},
        {"a/ /b", windows},
        {"CON", windows},
        {"sub/nul.txt", windows},
        {"Aux .txt", windows},
        {"com1", windows},
        {"LPT9.log", windows},
        {"PRN/x", windows},
        {"a|b", windows},
        {"a<b", windows},
        {"a>b", windows},
        {"a\"b", windows},
        {"a?b", windows},
        {"a*b", windows},
        {"ProjectData.KDB:stream", windows},
        {"tab\there", windows},
    };
    for (const NameCase& c : cases) {
        // The escaped bytes in the table are UTF-8, so they are decoded as such whatever the
        // locale.
        const QString name = QString::fromUtf8(c.name);
        const QString refusal = ArchiveEntryName::refusal(name);
        if (*c.why == '\0') {
            EXPECT_EQ(refusal, QString()) << '"' << c.name << '"';
        } else {
            // Only a part is compared, because the refusal also quotes the name.
            EXPECT_TRUE(refusal.contains(QLatin1String(c.why))) << '"' << c.name << "\": " << refusal.toStdString();
            // The name must come back as it was given: "a\..\x" keeps its backslashes, since only
            // a copy is normalised for splitting.
            EXPECT_TRUE(refusal.contains(QLatin1Char('"') + name + QLatin1Char('"'))) << refusal.toStdString();
        }
    }
    // Built from a QChar because the table's C strings would end at the NUL and test a plain "a"
    // instead.
    EXPECT_FALSE(ArchiveEntryName::refusal(QStringLiteral("a") + QChar(0) + QStringLiteral("b")).isEmpty());
}

// Feeds each list to admit in order and expects the refusal at one exact index, so a name refused
// too early fails the test as well as one let through.
TEST(ArchiveEntryNameTest, NamesOfOneArchiveMayNotDifferOnlyInLetterCase)
{
    struct Case {
        std::vector<const char*> names;
        int refusedAt; // index of the first refused name, -1 when all pass
    };
    const std::vector<Case> cases = {
        {{"ProjectData.KDB", "projectdata.kdb"}, 1},
        {{"Docs/a.txt", "docs/b.txt"}, 1},
        {{"docs/", "DOCS/a.txt"}, 1},
        {{"a/B/c", "a/b"}, 1},
        {{"\xc3\x84rger.txt", "\xc3\xa4rger.txt"}, 1}, // letter case beyond ASCII
        {{"ProjectData.KDB", "ProjectData.KDB"}, -1},  // the same name again
        {{"ProjectData.KDB", "./ProjectData.KDB"}, -1},
        {{"docs/", "docs/a.txt", "docs/b.txt"}, -1},
        {{"a/x", "b/X"}, -1}, // other folders
        {{"../x", "../X"}, 0},
    };
    for (const Case& c : cases) {
        // A fresh object for each case: with a shared one, "Docs" from the second case would make
        // "docs/" in the third fail at index 0 instead of 1.
        ArchiveEntryNames names;
        int refusedAt = -1;
        QString why;
        // Stops at the first refusal, so why still holds its text for the checks below.
        for (std::size_t i = 0; i < c.names.size() && refusedAt < 0; ++i) {
            why = names.admit(QString::fromUtf8(c.names[i]));
            if (!why.isEmpty())
                refusedAt = int(i);
        }
        EXPECT_EQ(refusedAt, c.refusedAt) << c.names.front() << " ...: " << why.toStdString();
        // Index 0 is left out: "../x" is refused by the rule for single names, whose text does not
        // mention letter case.
        if (c.refusedAt > 0) {
            EXPECT_TRUE(why.contains(QLatin1String("only in letter case"))) << why.toStdString();
        }
    }
}
