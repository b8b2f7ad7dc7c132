// The settings file: reads by the rules of the shell's file, and writes that
// change only the lines they must.
#include "settings/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs IniFile against real files in a temporary folder and compares the outcome byte for byte. A
// test usually writes a starting text, builds an IniFile on its name, changes values in memory,
// calls Save and reads the file back raw. Both helpers open the file without text translation, so
// "\r\n" and "\n" are told apart on every platform. Each test gets its own fixture and so its own
// folder, which is deleted with it.
class IniFileTest : public ::testing::Test {
protected:
    QString Write(const QByteArray &text)
    {
        const QString name = folder.filePath(QStringLiteral("rilshell.ini"));
        QFile file(name);
        // ASSERT_TRUE can't be used here, since it returns without a value and this function has
        // to return a name.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // The QFile is destroyed on return, which flushes and closes it, so the text is on disk
        // before an IniFile reads it. Opening for writing also truncates, so a test may call this
        // repeatedly under the same name.
        return name;
    }

    QByteArray Read(const QString &name)
    {
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir folder;
};

TEST_F(IniFileTest, ReadsNamesWithoutCaseAndTheFirstOccurrence)
{
    // Section and key names match without case, blanks around names and values are dropped, quotes
    // are kept, and the first of two equal keys wins: Tabbed is 1, not 0. The backslash that ends
    // the Path line is plain text and doesn't join the next line to it.
    const IniFile ini(Write("; made by hand\r\n"
                            "[Main]\r\n"
                            "  macrofile = \"x y.cmd\",b.cmd  \r\n"
                            "Tabbed=1\r\n"
                            "tabbed=0\r\n"
                            "; FontSize=99\r\n"
                            "Path=C:\\ril\\\r\n"
                            "[FORM]\r\n"
                            "FontSize=12px\r\n"
                            "Width=$10\r\n"
                            "[main]\r\n"
                            "NoMain=1\r\n"
                            "Empty="));
    struct Case {
        const char *section, *key, *expected;
    };
    // NoMain and Empty both stand below the second [main], so both give the default. Path exists,
    // but under [Main], so asking for it in a PATH section finds nothing.
    const Case cases[] = {
        {"MAIN", "Macrofile", "\"x y.cmd\",b.cmd"},
        {"main", "TABBED", "1"},
        {"MAIN", "Path", "C:\\ril\\"},
        {"MAIN", "NoMain", "dflt"},  // only the first [MAIN] counts
        {"MAIN", "; FontSize", "dflt"},
        {"PATH", "Path", "dflt"},
        {"main", "Empty", "dflt"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                 QStringLiteral("dflt")),
                  QString::fromUtf8(c.expected))
            << c.section << " " << c.key;
    // "12px" is not a whole number and gives the default 9, "$10" is read as hexadecimal 16, and
    // Height is absent.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FORM"), QStringLiteral("FontSize"), 9), 9);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FORM"), QStringLiteral("Width"), 9), 16);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FORM"), QStringLiteral("Height"), 9), 9);
}

TEST_F(IniFileTest, AMissingFileReadsAsEmptyAndIsMadeBySave)
{
    // The name is only composed here; no file exists until Save makes it.
    const QString name = folder.filePath(QStringLiteral("new.ini"));
    IniFile ini(name);
    EXPECT_EQ(ini.ReadString(QStringLiteral("PATH"), QStringLiteral("Path"), QStringLiteral("d")),
              QStringLiteral("d"));
    ini.WriteString(QStringLiteral("PATH"), QStringLiteral("Path"), QStringLiteral("/a/"));
    ini.WriteInteger(QStringLiteral("MAIN"), QStringLiteral("Left"), -3);
    // Reading back makes sense only after a successful Save, so a failure ends the test here.
    ASSERT_TRUE(ini.Save());
    // With no earlier text to follow, lines end in a plain "\n", and sections appear in the order
    // they were first written.
    EXPECT_EQ(Read(name), QByteArray("[PATH]\nPath=/a/\n[MAIN]\nLeft=-3\n"));
}

TEST_F(IniFileTest, WritesKeepEveryOtherLineCommentAndLineEnd)
{
    const QString name = Write("; settings\r\n"
                               "[PATH]\r\n"
                               "path = old\r\n"
                               "Other=keep \"quoted\"\r\n"
                               "\r\n"
                               "[APP]\r\n"
                               "# a comment\r\n"
                               "Caption=Window");
    IniFile ini(name);
    // The section and key are spelled unlike the file on purpose: the existing line must be found
    // without regard to case and keep its own spelling.
    ini.WriteString(QStringLiteral("Path"), QStringLiteral("PATH"), QStringLiteral("/new/"));
    ini.WriteString(QStringLiteral("PATH"), QStringLiteral("IncludePath"), QStringLiteral("/inc/"));
    ini.WriteString(QStringLiteral("APP"), QStringLiteral("Width"), QStringLiteral("300"));
    ini.WriteString(QStringLiteral("MAIN"), QStringLiteral("Tabbed"), QStringLiteral("False"));
    ASSERT_TRUE(ini.Save());
    // A changed line keeps everything up to its '=', so "path = old" becomes "path =/new/". A new
    // key goes after the last filled line of its section, ahead of the blank line before [APP].
    // The last line had no line end and gets one before Width follows it; otherwise the two would
    // run together. The missing section [MAIN] is added at the end, and added lines use the file's
    // "\r\n".
    EXPECT_EQ(Read(name), QByteArray("; settings\r\n"
                                     "[PATH]\r\n"
                                     "path =/new/\r\n"
                                     "Other=keep \"quoted\"\r\n"
                                     "IncludePath=/inc/\r\n"
                                     "\r\n"
                                     "[APP]\r\n"
                                     "# a comment\r\n"
                                     "Caption=Window\r\n"
                                     "Width=300\r\n"
                                     "[MAIN]\r\n"
                                     "Tabbed=False\r\n"));
    // A second IniFile reads from disk, which shows that the rewritten line, with its blank before
    // '=', is still understood.
    EXPECT_EQ(IniFile(name).ReadString(QStringLiteral("path"), QStringLiteral("Path"), QString()),
              QStringLiteral("/new/"));
}

TEST_F(IniFileTest, LinesNoWriteChangesKeepTheirBytesInAnyEncoding)
{
    // Latin-1 and stray bytes: they are no UTF-8 and must not come back as
    // replacement characters.
    const QByteArray latin = "; K\xe4ytt\xe4j\xe4n asetukset \xff\xfe\r\n";
    const QString name = Write(latin + "[PATH]\r\n"
                                       "Path=C:\\Tiedostot\\\xe5\r\n"
                                       "[MAIN]\r\n"
                                       "Caption=Ty\xf6\r\n"
                                       "Left=1\r\n");
    IniFile ini(name);
    ini.WriteString(QStringLiteral("MAIN"), QStringLiteral("Left"), QStringLiteral("5"));
    // A written line is encoded as UTF-8 even when its neighbours are Latin-1: ä goes out as the
    // two bytes C3 A4, while the F6 in Caption stays one byte.
    ini.WriteString(QStringLiteral("MAIN"), QStringLiteral("Top"), QStringLiteral("\u00e4"));
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(Read(name), latin + "[PATH]\r\n"
                                  "Path=C:\\Tiedostot\\\xe5\r\n"
                                  "[MAIN]\r\n"
                                  "Caption=Ty\xf6\r\n"
                                  "Left=5\r\n"
                                  "Top=\xc3\xa4\r\n");
}

// A value reads as its writer typed it, UTF-8 or Latin-1, and writing it
// back as it reads leaves the line's bytes alone.
TEST_F(IniFileTest, ValuesReadAsWrittenInUtf8OrLatin1AndUnchangedOnesKeepTheirBytes)
{
    struct Case {
        QByteArray line;
        QString value;
    };
    // The bytes C4 72 are no valid UTF-8, as 72 can't continue a sequence, so the first line is
    // read as Latin-1; C3 84 is valid and gives the same Ä. In the last line E2 82 AC alone would
    // be the euro sign, but the stray FF turns the whole value to Latin-1, one character per byte.
    // When editing these literals, note that a \x escape swallows every hex digit after it:
    // "\xc4r" ends before the r, but an a to f there would be taken in.
    const Case cases[] = {
        {"Caption=RIL Shell \xc4rger", u"RIL Shell \u00c4rger"_s},
        {"Caption=RIL Shell \xc3\x84rger", u"RIL Shell \u00c4rger"_s},
        {"Caption= Ty\xf6 ", u"Ty\u00f6"_s},
        {"Caption=\xe2\x82\xac \xff", u"\u00e2\u0082\u00ac \u00ff"_s},
    };
    for (const Case &c : cases) {
        // Names the case in every failure inside the loop body, including those raised in Write
        // and Read.
        SCOPED_TRACE(c.line.constData());
        const QByteArray text = "[MAIN]\r\n" + c.line + "\r\nLeft=1\r\n";
        const QString name = Write(text);
        IniFile ini(name);
        EXPECT_EQ(ini.ReadString(u"MAIN"_s, u"Caption"_s, QString()), c.value);
        // The value equals what was read, so the line must stay as it is, with its encoding and
        // the blanks around " Ty\xf6 ".
        ini.WriteString(u"MAIN"_s, u"Caption"_s, c.value);
        // A real change beside it, so that Save has something to write and the untouched line
        // passes through a rewritten file.
        ini.WriteString(u"MAIN"_s, u"Left"_s, u"2"_s);
        ASSERT_TRUE(ini.Save());
        EXPECT_EQ(Read(name), "[MAIN]\r\n" + c.line + "\r\nLeft=2\r\n");
    }
}

TEST_F(IniFileTest, WriteAllCopiesEveryKeyIntoItsSection)
{
    // An IniFile with an empty name serves as a holder of pending values and is never saved
    // itself. The braces matter: with QString() in their place the line would declare a function.
    IniFile writes(QString{});
    writes.WriteString(QStringLiteral("PATH"), QStringLiteral("Path"), QStringLiteral("/p/"));
    writes.WriteString(QStringLiteral("Win"), QStringLiteral("Left"), QStringLiteral("7"));
    const QString name = Write("; keep\n[path]\npath=old\n");
    IniFile ini(name);
    ini.WriteAll(writes);
    ASSERT_TRUE(ini.Save());
    // PATH and Path land in the existing [path] and path=, whose spelling stays; Win isn't there
    // yet and is added as the source spells it. The comment line is kept.
    EXPECT_EQ(Read(name), QByteArray("; keep\n[path]\npath=/p/\n[Win]\nLeft=7\n"));
}

TEST_F(IniFileTest, SaveAnswersFalseWhenTheFileCannotBeWritten)
{
    // The parent folders don't exist and Save doesn't create them. Building the object and writing
    // a value still go through, so a caller learns of the failure from Save's result.
    IniFile ini(folder.filePath(QStringLiteral("no/such/folder/rilshell.ini")));
    ini.WriteString(QStringLiteral("MAIN"), QStringLiteral("Tabbed"), QStringLiteral("True"));
    EXPECT_FALSE(ini.Save());
}

}  // namespace
