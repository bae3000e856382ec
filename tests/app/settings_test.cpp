// The settings file: raw values that round-trip, other lines kept, write failures reported, and
// the scale list's text written on user edits only.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QStringEncoder>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "Unit1.h"
#include "error_box.h"
#include "file_errors.h"
#include "ini_file.h"

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class SettingsFile : public ::testing::Test {
protected:
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    IniFile ini{path};
};

TEST_F(SettingsFile, MissingFileReadsTheDefaultAndIsCreatedByTheFirstWrite)
{
    EXPECT_EQ(ini.ReadString(SettingsSection, CurrentScaleKey, QString()), QString());
    EXPECT_EQ(ini.ReadString(SettingsSection, CurrentScaleKey, QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_FALSE(QFile::exists(path));

    ini.WriteString(SettingsSection, CurrentScaleKey, QStringLiteral("scale_a.txt"));
    EXPECT_EQ(FileBytes(path), QByteArray("[settings]\nCurrentScale=scale_a.txt\n"));
}

struct Edit {
    const char* what;
    QByteArray before;
    QByteArray after;  // the file once "new" is written
};

const Edit Edits[] = {
    {"key replaced, every other line kept",
     "; notes\r\n[other]\r\nCurrentScale=elsewhere\r\n\r\n[Settings]\r\n  currentscale = old\r\nnext=2\r\n",
     "; notes\r\n[other]\r\nCurrentScale=elsewhere\r\n\r\n[Settings]\r\n  currentscale =new\r\nnext=2\r\n"},
    {"key added after the section's last line, before the blank line",
     "[settings]\nother=1\n\n[next]\nCurrentScale=x\n",
     "[settings]\nother=1\nCurrentScale=new\n\n[next]\nCurrentScale=x\n"},
    {"section appended to a file without a final line end",
     "[other]\nk=v", "[other]\nk=v\n[settings]\nCurrentScale=new\n"},
    {"section appended with the file's CR LF line ends",
     "[other]\r\nk=v\r\n", "[other]\r\nk=v\r\n[settings]\r\nCurrentScale=new\r\n"},
    {"last line without line end", "[settings]\nCurrentScale=old", "[settings]\nCurrentScale=new"},
    {"header without line end", "[settings]", "[settings]\nCurrentScale=new"},
    {"commented-out key left alone", "[settings]\n;CurrentScale=old\n",
     "[settings]\n;CurrentScale=old\nCurrentScale=new\n"},
    {"only the first of two equal keys", "[settings]\nCurrentScale=a\nCurrentScale=b\n",
     "[settings]\nCurrentScale=new\nCurrentScale=b\n"},
    {"NUL bytes are bytes of their lines", QByteArrayLiteral("a\0b\r\n[settings]\r\nCurrentScale=old\r\nn=\0\r\n"),
     QByteArrayLiteral("a\0b\r\n[settings]\r\nCurrentScale=new\r\nn=\0\r\n")},
    {"key added to a section after a NUL byte", QByteArrayLiteral("\0\n[settings]\n"),
     QByteArrayLiteral("\0\n[settings]\nCurrentScale=new\n")},
};

TEST_F(SettingsFile, WriteChangesOnlyTheKeysValue)
{
    for (const Edit& edit : Edits) {
        SCOPED_TRACE(edit.what);
        WriteBytes(path, edit.before);
        ini.WriteString(SettingsSection, CurrentScaleKey, QStringLiteral("new"));
        EXPECT_EQ(FileBytes(path), edit.after);
        EXPECT_EQ(ini.ReadString(SettingsSection, CurrentScaleKey, QString()), QStringLiteral("new"));
    }
}

QByteArray Utf16(QStringConverter::Encoding encoding, const char* text, QStringConverter::Flags flags = QStringConverter::Flag::WriteBom)
{
    return QStringEncoder(encoding, flags)(QString::fromUtf8(text));
}

// Every keystroke writes the key, so a file whose section is not found grows by a section each
// time. A file with a UTF-16 byte-order mark is edited as its text, in its own encoding; in one
// without the mark no line can be found, and the section its first write adds serves after.
TEST_F(SettingsFile, RepeatedWritesKeepOneSection)
{
    const char* withKey = "; notes\r\n[settings]\r\nCurrentScale=old\r\n";
    const char* withoutSection = "[other]\r\nk=v\r\n";
    const struct {
        const char* what;
        QByteArray before;
        QByteArray after;  // once "N", "NE" and "NEW" were written
    } files[] = {
        {"UTF-16LE, key replaced", Utf16(QStringConverter::Utf16LE, withKey),
         Utf16(QStringConverter::Utf16LE, "; notes\r\n[settings]\r\nCurrentScale=NEW\r\n")},
        {"UTF-16BE, section added", Utf16(QStringConverter::Utf16BE, withoutSection),
         Utf16(QStringConverter::Utf16BE, "[other]\r\nk=v\r\n[settings]\r\nCurrentScale=NEW\r\n")},
        {"UTF-16LE without mark", Utf16(QStringConverter::Utf16LE, withKey, {}),
         Utf16(QStringConverter::Utf16LE, withKey, {}) + "\n[settings]\nCurrentScale=NEW\n"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        WriteBytes(path, file.before);
        for (const char* value : {"N", "NE", "NEW"})
            ini.WriteString(SettingsSection, CurrentScaleKey, QString::fromUtf8(value));
        EXPECT_EQ(FileBytes(path), file.after);
        EXPECT_EQ(ini.ReadString(SettingsSection, CurrentScaleKey, QString()), QStringLiteral("NEW"));
    }
}

// A file is UTF-16 only where its bytes read as UTF-16 after the mark; any other is 8-bit text,
// read and written as its bytes, whatever its first two bytes.
TEST_F(SettingsFile, MarkedFileIsUtf16OnlyWhereItReadsAsUtf16)
{
    const QByteArray utf16 = Utf16(QStringConverter::Utf16LE, "[settings]\r\nCurrentScale=old\r\n");
    const QByteArray appended = "\n[settings]\nCurrentScale=new\n";
    const struct {
        const char* what;
        QByteArray before;
        const char* read;
        QByteArray after;  // once "new" is written
    } files[] = {
        // "яю" in Windows-1251 are the bytes FF FE.
        {"8-bit, even length", "\xFF\xFE=1\r\n[settings]\r\nCurrentScale=old\r\n", "old",
         "\xFF\xFE=1\r\n[settings]\r\nCurrentScale=new\r\n"},
        {"8-bit, odd length", "\xFF\xFE\xE7=1\r\n[settings]\r\nCurrentScale=old\r\n", "old",
         "\xFF\xFE\xE7=1\r\n[settings]\r\nCurrentScale=new\r\n"},
        {"UTF-16 with a lone surrogate", utf16 + QByteArrayLiteral("\0\xDC" "A\0"), "none",
         utf16 + QByteArrayLiteral("\0\xDC" "A\0") + appended},
        {"UTF-16 with an odd byte", utf16 + "A", "none", utf16 + "A" + appended},
        {"UTF-16", utf16, "old", Utf16(QStringConverter::Utf16LE, "[settings]\r\nCurrentScale=new\r\n")},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        WriteBytes(path, file.before);
        EXPECT_EQ(ini.ReadString(SettingsSection, CurrentScaleKey, QStringLiteral("none")), QString::fromUtf8(file.read));
        ini.WriteString(SettingsSection, CurrentScaleKey, QStringLiteral("new"));
        EXPECT_EQ(FileBytes(path), file.after);
    }
}

// A value never breaks the file's lines: CR and LF are left out of what is stored.
TEST_F(SettingsFile, LineBreaksOfAValueAreNotStored)
{
    WriteBytes(path, "[settings]\r\nCurrentScale=old\r\n");
    ini.WriteString(SettingsSection, CurrentScaleKey, QStringLiteral("scale_a.txt\r\n[evil]\nk=v\r"));
    EXPECT_EQ(FileBytes(path), QByteArray("[settings]\r\nCurrentScale=scale_a.txt[evil]k=v\r\n"));
    EXPECT_EQ(ini.ReadString(SettingsSection, CurrentScaleKey, QString()), QStringLiteral("scale_a.txt[evil]k=v"));
}

TEST_F(SettingsFile, ValuesRoundTripRaw)
{
    const QString values[] = {
        QStringLiteral("a,b,c.txt"),
        QStringLiteral("one;two"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("  blanks around  "),
        QStringLiteral("back\\slash\\n"),
        QStringLiteral("key=value"),
        QStringLiteral("шкала_ёлка.txt"),
        QString(),
    };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        ini.WriteString(SettingsSection, CurrentScaleKey, value);
        EXPECT_EQ(IniFile(path).ReadString(SettingsSection, CurrentScaleKey, QStringLiteral("default")), value);
        EXPECT_TRUE(FileBytes(path).contains("CurrentScale=" + value.toUtf8() + "\n"));
    }
}

TEST_F(SettingsFile, UnwritableLocationRaisesWithTheFullPath)
{
    // Permissions do not stop root, so the failures are made by the file system's shape.
    WriteBytes(folder.filePath(QStringLiteral("file")), "x");
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("settings.ini")));
    const QString paths[] = {folder.filePath(QStringLiteral("file/settings.ini")), path};
    for (const QString& unwritable : paths) {
        SCOPED_TRACE(unwritable.toStdString());
        try {
            IniFile(unwritable).WriteString(SettingsSection, CurrentScaleKey, QStringLiteral("v"));
            ADD_FAILURE() << "no error";
        } catch (const FileError& error) {
            EXPECT_EQ(QString::fromStdString(error.what()), "Unable to write to " + unwritable);
        }
    }
    EXPECT_EQ(FileBytes(folder.filePath(QStringLiteral("file"))), QByteArray("x"));
}

TEST(SettingsAtStart, TheWindowReadsTheSettingsFileItIsGivenAndCreatesNone)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    {
        TForm1 form(path);
        EXPECT_EQ(form.FIniFile->FileName(), path);
        EXPECT_EQ(form.CBScale->currentText(), QString());
        EXPECT_FALSE(QFile::exists(path));
    }
    WriteBytes(path, "[settings]\nCurrentScale=scale_b.txt\n");
    TForm1 form(path);
    EXPECT_EQ(form.CBScale->currentText(), QStringLiteral("scale_b.txt"));
}

// The window with its settings object moved into a temporary folder and the error box recorded.
class ScaleSetting : public ::testing::Test {
protected:
    ScaleSetting()
    {
        SetErrorDisplay([this](const QString&, const QString& message) { errors << message; });
    }
    ~ScaleSetting() override { SetErrorDisplay(nullptr); }

    QString Stored() const { return IniFile(path).ReadString(SettingsSection, CurrentScaleKey, QStringLiteral("<none>")); }

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    TForm1 form{path};
    QStringList errors;
};

TEST_F(ScaleSetting, EveryKeystrokeIsWritten)
{
    QTest::keyClicks(form.CBScale->lineEdit(), QStringLiteral("ab"));
    EXPECT_EQ(Stored(), QStringLiteral("ab"));
    QTest::keyClick(form.CBScale->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(Stored(), QStringLiteral("a"));
    QTest::keyClick(form.CBScale->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(Stored(), QString());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ScaleSetting, PastedLineBreaksAreNotStored)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("scale_a.txt\n[evil]\nk=v"));
    QTest::keyClick(form.CBScale->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Stored(), QStringLiteral("scale_a.txt[evil]k=v"));
    EXPECT_FALSE(FileBytes(path).contains("\n[evil]"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ScaleSetting, ChoosingAnItemIsWritten)
{
    form.CBScale->addItems({QStringLiteral("scale_a.txt"), QStringLiteral("scale_b.txt")});
    form.CBScale->setCurrentIndex(0);
    QTest::keyClick(form.CBScale, Qt::Key_Down);
    EXPECT_EQ(Stored(), QStringLiteral("scale_b.txt"));
}

TEST_F(ScaleSetting, TextSetByTheProgramIsNotWritten)
{
    form.CBScale->addItems({QStringLiteral("scale_a.txt"), QStringLiteral("scale_b.txt")});
    form.CBScale->setCurrentIndex(1);
    form.CBScale->setEditText(QStringLiteral("typed elsewhere"));
    form.CBScale->lineEdit()->setText(QStringLiteral("set"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ScaleSetting, UnwritableSettingsAreReportedAndTheBoxKeepsItsText)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("settings.ini")));
    QTest::keyClicks(form.CBScale->lineEdit(), QStringLiteral("xy"));
    EXPECT_EQ(form.CBScale->currentText(), QStringLiteral("xy"));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith("Unable to write to " + path));
}

}  // namespace

namespace {

// The light and the observer for spectra: chosen on the "Параметры" tab, written at once, and
// read back by the next window; an unknown stored value falls back to D50 and 2°.
TEST(LightSetting, ChoiceIsKeptAndReadByTheNextWindow)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    {
        TForm1 form(path);
        EXPECT_EQ(form.FConditions, ViewingConditions{});
        QTest::keyClick(form.CBIlluminant, Qt::Key_End);  // the last of D50, D65, A, F2, F11
        QTest::keyClick(form.CBObserver, Qt::Key_Down);
        EXPECT_EQ(form.FConditions, (ViewingConditions{CieIlluminant::F11, CieObserver::TenDegree}));
    }
    EXPECT_EQ(FileBytes(path), QByteArray("[settings]\nIlluminant=F11\nObserver=10\n"));
    {
        TForm1 form(path);
        EXPECT_EQ(form.CBIlluminant->currentText(), QStringLiteral("F11"));
        EXPECT_EQ(form.FConditions, (ViewingConditions{CieIlluminant::F11, CieObserver::TenDegree}));
    }
    WriteBytes(path, "[settings]\nIlluminant=D75\nObserver=4\n");
    TForm1 form(path);
    EXPECT_EQ(form.FConditions, ViewingConditions{});
}

}  // namespace
