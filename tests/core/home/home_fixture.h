// A temporary data root for the home page's tests: fresh databases (base
// schema and upgrade), the English language file, a names file, and the
// shared seams pointed at it (loopback address, a free port, recorded
// messages).
#pragma once

#include "core/ui/notifier.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>

namespace hometest {

class RecordingNotifier : public ui::Notifier {
public:
    int MsgDlg(const QString& text) override {
        texts << text;
        return ui::kIdNone;
    }
    int YesNoCancel(QWidget*, const QString& question, const QString&) override {
        texts << question;
        return ui::kIdCancel;
    }
    void Message(const QString& text, const QString&) override { texts << text; }
    void Error(const QString& text) override { texts << text; }
    QStringList texts;
};

class HomeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates Database/DB.db and Database/Video/Video.db with the base schema
    // and runs the upgrade on them (the databases closed again afterwards).
    void CreateDatabases();
    // Language/English.ini (the program's English file), Language/Default.ini
    // choosing language 1, and Database/Config/English.ini with names.
    void CreateLanguageFiles(const QString& names = {});
    // Runs statements on the panel database through a connection of its own.
    void Sql(const QString& statement, const QVariantList& values = {});
    QVariant SqlValue(const QString& statement);
    // A plain picture of one colour at a path under the data root.
    void WritePicture(const QString& relative, QColor colour);
    QString Path(const QString& relative) const;
    QByteArray ReadFile(const QString& relative) const;

    QTemporaryDir dir_;
    QString root_;
    uint16_t port_ = 0;
    RecordingNotifier notifier_;
};

}  // namespace hometest
