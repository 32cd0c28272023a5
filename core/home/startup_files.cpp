/*
 * Supplies the default bytes of the start-up ini files, and writes one only when no file of that
 * name exists in any letter case. Every default is built by JoinLines, so each line, the last one
 * included, ends with a newline. EnsureIniFile creates the folder first, then saves the content
 * whole.
 */
#include "startup_files.h"

#include "core/data/data_root.h"
#include "core/data/file_save.h"

#include <QDir>
#include <QFileInfo>

namespace home {

namespace {
// An empty string in the list still yields a lone newline, which is how the blank lines between
// sections are made.
QByteArray JoinLines(std::initializer_list<const char*> lines) {
    QByteArray out;
    for (const char* line : lines) {
        out += line;
        out += '\n';
    }
    return out;
}
}  // namespace

QByteArray DefaultCursorIni() {
    return JoinLines({
        "[Cursor]",
        "ShowCursor=1",
        "",
        ";Remark",
        ";1:  show cursor ",
        ";0:  hide cursor ",
        "",
        ";if the Pexo software was installed in the touch screen,and you want to hide the cursor,please set "
        "ShowCursor to 0",
        ";for example:",
        ";ShowCursor=0",
        "",
        ";if the Pexo software was installed in the PC,and you want to show the cursor,please set ShowCursor to 1",
        ";for example:",
        ";ShowCursor=1",
    });
}

QByteArray DefaultIntercomIni() {
    return JoinLines({
        "[Info]",
        "Compatible=Only compatible with IP intercom of LUMORA",
        "",
        "[Enable]",
        "Enable=0",
        "",
        "[InsideIntercom]",
        "LocalDeviceNo=S00010101011",
        "",
        "[OutsideIntercom]",
        "IP=192.168.0.239",
        "DeviceNo=M0001015",
        "",
    });
}

QByteArray DefaultAudioIni() { return JoinLines({"[MusicSystem]", "MusicSystem=1", ""}); }

QByteArray DefaultGenerationIni() {
    return JoinLines({
        ";If you are using G4 gateway such as Halvigate/Melvane2, you need to set Generation=4,If you are using G3 "
        "gateway, you need to set Generation=3.",
        "[Generation]",
        "Generation=4",
        "",
    });
}

QString EnsureIniFile(const QString& path, const QByteArray& content, QString* error) {
    const QString existing = data::ResolveCase(path);
    // A file found under another letter case is kept as it is, and its spelling is returned, so
    // existing settings are never overwritten.
    if (QFileInfo::exists(existing)) return existing;
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists, so only a real failure to create it
    // ends here with an empty result.
    if (!QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("cannot create the folder %1").arg(data::ShownPath(folder));
        return {};
    }
    // Written whole or not at all: a full disk leaves no empty file behind.
    return data::SaveFile(path, content, error) ? path : QString();
}

}  // namespace home
