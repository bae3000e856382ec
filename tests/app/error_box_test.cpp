// The error box's texts and the routing of a handler's error to the box.
#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>
#include <utility>

#include "error_box.h"
#include "file_errors.h"
#include "qstring_printer.h"

namespace {

TEST(ErrorBoxMessage, FullStopAfterALastCharacterAboveTheFullStop)
{
    const std::pair<QString, QString> rows[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"Cannot open file Data/", "Cannot open file Data/."},  // "/" comes right after "."
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"Range -", "Range -"},
        {"Ошибка", "Ошибка."},
        {"", ""},
    };
    for (const auto& [message, shown] : rows)
        EXPECT_EQ(ErrorBoxMessage(message), shown);
}

TEST(ErrorBoxTitle, ProgramNameWithoutFolderAndFromTheFirstFullStopOn)
{
    const std::pair<QString, QString> rows[] = {
        {"/usr/local/bin/ColourCompare", "Colourcompare"},
        {"/opt/colour/PROJECT1.EXE", "Project1"},
        {"/opt/colour.d/colour.compare.bin", "colour"},
        {"/opt/colour/colourCompare", "colourcompare"},
        {"/opt/colour/ЦВЕТ", "Цвет"},
        {"/opt/colour/.hidden", ""},
    };
    for (const auto& [path, title] : rows)
        EXPECT_EQ(ErrorBoxTitle(path), title);
}

TEST(RunHandler, RoutesAnErrorToTheDisplayAndCarriesOn)
{
    QStringList shown;
    SetErrorDisplay([&](const QString& title, const QString& message) { shown << title << message; });
    RunHandler([] { throw CannotOpenFile("Data/scale_a.txt"); });
    RunHandler([] {});
    SetErrorDisplay(nullptr);
    EXPECT_EQ(shown, (QStringList{"app_tests", "Cannot open file Data/scale_a.txt."}));
}

}  // namespace
