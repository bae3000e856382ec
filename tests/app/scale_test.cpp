// Scale files in the window: the search of the folder Data, loading one file into a table, and
// the scale list refilled on entry.
#include <QComboBox>
#include <QDir>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <gtest/gtest.h>

#include "Unit1.h"
#include "file_errors.h"
#include "file_names.h"
#include "ini_file.h"
#include "scale_search.h"
#include "working_folder.h"

namespace {

// A temporary current working directory with a folder Data in it.
class ScaleFolder : public WorkingFolder {
protected:
    ScaleFolder() { QDir().mkdir(QStringLiteral("Data")); }
};

QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

TEST_F(ScaleFolder, SearchListsOrdinaryMatchingFilesInFileSystemOrder)
{
    for (const char* name : {"scale_a.txt", "SCALE_X.TXT", "Scale_Mixed.Txt", ".scale_hidden.txt", "scale_.txt",
                             "scale.txt", "scale_a.txt.bak", "myscale_b.txt", "scale_b.text", "Pantone.ASE", "fan deck.cxf",
                             "inks.icc", "spot.IcM", "web.gpl", ".hidden.ase", "swatches.ase.bak", "notes.asex"})
        Write(QStringLiteral("Data/") + name, "x");
    QDir().mkdir(QStringLiteral("Data/scale_folder.txt"));
    std::filesystem::create_symlink("missing", "Data/scale_dangling.txt");

    const QStringList found = FindScaleFiles();
    EXPECT_EQ(Sorted(found), (QStringList{"Pantone.ASE", "SCALE_X.TXT", "Scale_Mixed.Txt", "fan deck.cxf", "inks.icc",
                                          "scale_.txt", "scale_a.txt", "spot.IcM", "web.gpl"}));

    QStringList directoryOrder;
    for (const auto& entry : std::filesystem::directory_iterator("Data")) {
        const QString name = QString::fromStdString(entry.path().filename().string());
        if (found.contains(name))
            directoryOrder << name;
    }
    EXPECT_EQ(found, directoryOrder);
}

// Names as bytes, in UTF-8 or not, and the text that carries them through the window.
TEST(FileNames, EveryNameComesBackByteForByte)
{
    const QByteArray names[] = {
        "scale_a.txt",
        "scale_\xD1\x88\xD0\xBA\xD0\xB0\xD0\xBB\xD0\xB0.txt",  // UTF-8 Cyrillic
        "scale_\xF8\xEA\xE0\xEB\xE0.txt",                        // the same in cp1251
        "scale_\xD1.txt",                                          // a cut UTF-8 character
        "\xC0\xAF \xED\xA0\x80 \xF8\x88\x80\x80\x80",               // overlong, surrogate, 5 bytes
        "\xF0\x9F\x8E\xA8 \xEF\xBF\xBD \xFF",                        // four bytes, U+FFFD itself
    };
    for (const QByteArray& bytes : names) {
        SCOPED_TRACE(bytes.toStdString());
        const QString text = FileNameText(bytes);
        EXPECT_EQ(FileNameBytes(text), bytes);
        const QString utf8 = QString::fromUtf8(bytes);
        if (utf8.toUtf8() == bytes) {
            EXPECT_EQ(text, utf8);
        }
    }
}

TEST_F(ScaleFolder, NameThatIsNotUtf8IsListedAndNamesItsFile)
{
    const std::string cp1251 = "scale_\xF8\xEA\xE0\xEB\xE0.txt";
    std::ofstream("Data/" + cp1251) << "Old archive\t50\t0\t0\n";
    const QStringList found = FindScaleFiles();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(FileNameBytes(found[0]), QByteArray::fromStdString(cp1251));

    // Picked from the list, the box's text still names that file.
    TForm1 form{folder.filePath(QStringLiteral("settings.ini"))};
    form.CBScaleEnter(form.CBScale);
    form.CBScale->setCurrentIndex(0);
    PatchTable table;
    form.LoadScale(table, ScalePath(form.CBScale->currentText()));
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Patch(0).Name, "Old archive");

    IniFile settings(folder.filePath(QStringLiteral("settings.ini")));
    settings.WriteString(SettingsSection, CurrentScaleKey, found[0]);
    EXPECT_TRUE(Read(settings.FileName()).contains("CurrentScale=" + cp1251));
    EXPECT_EQ(settings.ReadString(SettingsSection, CurrentScaleKey, QString()), found[0]);
}

TEST_F(ScaleFolder, SearchWithoutDataFolderFindsNothing)
{
    QDir(QStringLiteral("Data")).removeRecursively();
    EXPECT_TRUE(FindScaleFiles().isEmpty());
}

// The window, working in the temporary folder, its settings there too.
class ScaleWindow : public ScaleFolder {
protected:
    TForm1 form{folder.filePath(QStringLiteral("settings.ini"))};
    PatchTable table;
};

TEST_F(ScaleWindow, LoadScaleConvertsEveryEntryInFileOrder)
{
    Write(QStringLiteral("Data/scale_three.txt"), "// name\tL\ta\tb\n"
                                                 "Black\t0\t0\t0\r\n"
                                                 "\n"
                                                 "\"Ivory\"\t82\t-1,5\t12.25\r"
                                                 "Red\t50\t60\t40");
    form.LoadScale(table, ScalePath(QStringLiteral("scale_three.txt")));

    ASSERT_EQ(table.Count(), 3);
    const char* names[] = {"Black", "Ivory", "Red"};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table.Patch(i).Name, names[i]);
        EXPECT_EQ(table.Patch(i).Index, i);
        EXPECT_EQ(table.Patch(i).HexColor.size(), 7u);
    }
    EXPECT_EQ(table.Patch(0).HexColor, "#000000");
    EXPECT_EQ(table.Patch(1).a, -1.5f);
    EXPECT_EQ(table.Patch(1).b, 12.25f);

    Write(QStringLiteral("Data/scale_one.txt"), "Only\t50\t0\t0\n");
    form.LoadScale(table, ScalePath(QStringLiteral("scale_one.txt")));
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Patch(0).Name, "Only");
}

// A named pipe or a device, also behind a link, is refused like a missing file before anything
// waits on it. A writer stands by on the pipe, so that reading it would end rather than hang.
TEST_F(ScaleWindow, FileThatCannotBeOpenedLeavesTheTableEmpty)
{
    Write(QStringLiteral("Data/scale_one.txt"), "Only\t50\t0\t0\n");
    ASSERT_EQ(mkfifo("Data/scale_pipe.txt", 0600), 0);
    std::filesystem::create_symlink("/dev/null", "Data/scale_device_link.txt");
    std::thread writer([] { std::ofstream("Data/scale_pipe.txt") << "Piped\t50\t0\t0\n"; });
    const QString paths[] = {ScalePath(QStringLiteral("scale_missing.txt")), ScalePath(QString()),
                             ScalePath(QStringLiteral(" scale_one.txt")), folder.path(),
                             ScalePath(QStringLiteral("scale_pipe.txt")), ScalePath(QStringLiteral("scale_device_link.txt")),
                             QStringLiteral("/dev/null")};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        form.LoadScale(table, ScalePath(QStringLiteral("scale_one.txt")));
        try {
            form.LoadScale(table, path);
            ADD_FAILURE() << "no error";
        } catch (const FileError& error) {
            EXPECT_EQ(QString::fromStdString(error.what()), "Cannot open file " + path);
        }
        EXPECT_EQ(table.Count(), 0);
    }
    // Lets the writer through when nothing read the pipe.
    const int reader = open("Data/scale_pipe.txt", O_RDONLY | O_NONBLOCK);
    writer.join();
    close(reader);
}

TEST_F(ScaleWindow, AbsurdValueStopsTheConversionAfterEveryEntryWasLoaded)
{
    Write(QStringLiteral("Data/scale_absurd.txt"), "Before\t50\t0\t0\nHuge\t1e30\t0\t0\nAfter\t50\t0\t0\n");
    EXPECT_THROW(form.LoadScale(table, ScalePath(QStringLiteral("scale_absurd.txt"))), FloatError);
    ASSERT_EQ(table.Count(), 3);
    EXPECT_FALSE(table.Patch(0).HexColor.empty());
    EXPECT_TRUE(table.Patch(2).HexColor.empty());
    EXPECT_EQ(table.Patch(2).Name, "After");
}

TEST_F(ScaleWindow, EnteringTheListFindsFilesAnewAndKeepsTheText)
{
    QComboBox& box = *form.CBScale;
    Write(QStringLiteral("Data/scale_a.txt"), "");
    box.setEditText(QStringLiteral("typed"));
    form.CBScaleEnter(&box);
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.currentText(), QStringLiteral("typed"));

    box.setCurrentIndex(0);  // a chosen item: clearing the list would take its text away
    QFile::remove(QStringLiteral("Data/scale_a.txt"));
    Write(QStringLiteral("Data/scale_b.txt"), "");
    form.CBScaleEnter(&box);
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.itemText(0), QStringLiteral("scale_b.txt"));
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), QStringLiteral("scale_a.txt"));

    box.setEditText(QString());
    QDir(QStringLiteral("Data")).removeRecursively();
    form.CBScaleEnter(&box);
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.currentText(), QString());
    EXPECT_FALSE(QFile::exists(form.FIniFile->FileName()));
}

// The window on screen, so that the focus moves as it does for a user.
class ScaleListOnScreen : public ScaleWindow {
protected:
    ScaleListOnScreen()
    {
        for (const char* name : {"scale_a.txt", "scale_b.txt"})
            Write(QStringLiteral("Data/") + name, "Only\t50\t0\t0\n");
        form.show();
        QApplication::setActiveWindow(&form);
    }

    QString Stored() const { return form.FIniFile->ReadString(SettingsSection, CurrentScaleKey, QStringLiteral("<none>")); }

    // Opens the box's list and picks the item below the first with the keyboard.
    void PickSecondItemFromTheList()
    {
        form.CBScale->showPopup();
        QAbstractItemView* list = form.CBScale->view();
        ASSERT_TRUE(list->isVisible());
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_FALSE(list->isVisible());
    }
};

// Closing the list hands the focus back to the box before the pick applies; were that taken as
// entering the box, the refill would void the pick.
TEST_F(ScaleListOnScreen, PickFromTheListIsKeptAndWritten)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.CBScale->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(form.CBScale->count(), 2);
    PickSecondItemFromTheList();
    const QString picked = form.CBScale->itemText(1);
    EXPECT_EQ(form.CBScale->currentText(), picked);
    EXPECT_EQ(Stored(), picked);

    form.Edit_L1->setFocus(Qt::TabFocusReason);
    form.CBScale->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(form.CBScale->currentText(), picked);
    EXPECT_EQ(Stored(), picked);
}

// The window going away takes the focus from the box, after its settings are gone: that is no
// change of the choice, even with a text that names a listed file.
TEST_F(ScaleListOnScreen, ClosingWithTheFocusInTheBoxWritesNothing)
{
    auto window = std::make_unique<TForm1>(folder.filePath(QStringLiteral("closing.ini")));
    window->CBScale->setEditText(QStringLiteral("scale_a.txt"));
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->CBScale->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(window->CBScale->currentIndex(), -1);
    window.reset();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("closing.ini"))));
}

// Only a focus that comes from another control enters the box: the list is found anew then, and
// not when the box's own list closes or the window is activated again.
TEST_F(ScaleListOnScreen, OnlyFocusFromAnotherControlRefillsTheList)
{
    const struct {
        Qt::FocusReason reason;
        bool refills;
    } cases[] = {
        {Qt::MouseFocusReason, true},        {Qt::TabFocusReason, true},         {Qt::BacktabFocusReason, true},
        {Qt::ShortcutFocusReason, true},     {Qt::OtherFocusReason, true},       {Qt::PopupFocusReason, false},
        {Qt::ActiveWindowFocusReason, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        form.CBScale->clear();
        QFocusEvent focusIn(QEvent::FocusIn, c.reason);
        QApplication::sendEvent(form.CBScale, &focusIn);
        EXPECT_EQ(form.CBScale->count(), c.refills ? 2 : 0);
    }
}

}  // namespace
