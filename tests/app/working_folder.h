// A fresh temporary folder as the current working directory of one test, where the program's
// relative paths (Data/, html.inc, Sample.html) land; the previous directory comes back after.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class WorkingFolder : public ::testing::Test {
protected:
    WorkingFolder() { QDir::setCurrent(folder.path()); }
    ~WorkingFolder() override { QDir::setCurrent(previous); }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    const QString previous = QDir::currentPath();
    QTemporaryDir folder;
};
