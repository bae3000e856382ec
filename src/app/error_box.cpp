#include "error_box.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

void ShowInMessageBox(const QString& title, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok);
    box.exec();
}

ErrorDisplay& CurrentDisplay()
{
    static ErrorDisplay display = ShowInMessageBox;
    return display;
}

}  // namespace

QString ErrorBoxMessage(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

QString ErrorBoxTitle(const QString& programPath)
{
    const QString name = programPath.section(u'/', -1).section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

void ShowException(const std::exception& error)
{
    CurrentDisplay()(ErrorBoxTitle(QCoreApplication::applicationFilePath()),
                     ErrorBoxMessage(QString::fromUtf8(error.what())));
}

void SetErrorDisplay(ErrorDisplay display)
{
    CurrentDisplay() = display ? std::move(display) : ShowInMessageBox;
}
