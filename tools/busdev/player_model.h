// A simulated multi-zone player, with a codec of its own (written from the
// wire layouts, not from the panel's encoder, so tests check one against the
// other).
//
//   0x192E text commands -> 0x192F text replies:
//     "*Z1STATUS?"            -> "#Z1,ON,SRC<s>,VOL<v>"
//     "*Z<s>PLAYMODE?"        -> "#S<s>DISPMODE,STATUS<m>"
//     "*S<s>PLAY|STOP|NEXT|PREV", "*S<s>LIST<nnn>,SONG<nnn>"
//                             -> "#S<s>DISPINFO,DUR<d>,POS<p>,STATUS<t>" and the
//                                four display lines (UTF-16 big-endian, 00 03 CR)
//     "*S<s>MODE+|MODE-"      -> "#S<s>DISPMODE,STATUS<m>"
//     "*Z1VOL<nn>"            -> the zone status
//     "*S<s>UPDATELIST"       -> "#S<s>DISPUPDATE,STATUS1", after updateMs "...STATUS2"
//     every text ends in CR
//   0x027E [] -> 0x027F [0xF8, source, status]
//   0x02E0 [k] -> 0x02E1 [k, category blocks]
//   0x02E2 [k, b] -> 0x02E3 [L (2), k, 0, 0, {number, n, name (n bytes UTF-16 BE)}...]
//   0x02E4 [k, c] -> 0x02E5 [k, c, song blocks]
//   0x02E6 [k, c, b] -> 0x02E7 [L (2), k, c, b, 0, 0, {0, n, name, 0}...]
//   0x0216 [kind, 0, 0] -> 0x0217 [length (2), kind, 0xF8, count, 0, {20 characters, 0}...]
//   0x0210 [0, r1, r2, L, name] / 0x020A [0, r1, r2, D, encoded path, 0, 0]
//     -> 0x0211 / 0x020B [0xF8, s, r1, r2, size (4)]
//   0x0210 / 0x020A [1, r1, r2, offset (4), n (2)]
//     -> 0x0211 / 0x020B [length (2), 0xF8, 0 (by name) | 1 (by path), r1, r2,
//        offset (4), count (2), data], count at most maxChunk; a payload of 70
//        bytes or more goes as a long frame
// List kind 1 is the SD card ('1'), 2 the FTP source ('2'). Playlist files
// are built from the categories on each open: by name "<name>", by path
// "\FTP_PLS\<name>" or "\SD_PLS\<name>"; files put into `files` are served
// as they are. Fail: text and list replies stay away, the open and the file
// list answer 0xF5.
#pragma once

#include "busdev.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace busdev {

class MelvanePlayer : public Device {
  public:
    struct Category {
        int number = 1;
        QString fileName; // "Rock.PLS"
        QStringList songs;
    };
    struct Source {
        std::vector<Category> categories;
        int category = 0;  // index of the playing category
        int song = 0;      // index of the playing song
        char status = '1'; // '1' stop, '2' play, '3' pause
        int mode = 3;
        int durationTenths = 2450, positionTenths = 0;
    };

    MelvanePlayer(uint8_t subnet, uint8_t device);
    std::vector<Reply> Handle(const Received& frame) override;

    std::map<char, Source> sources; // '1' SD card, '2' FTP
    char zoneSource = '1';
    int volume = 20; // 0 loudest .. 79
    int categoriesPerBlock = 2, songsPerBlock = 3;
    int maxChunk = 1024;                 // the most data bytes one chunk reply carries
    int updateMs = 50;                   // from "updating" to "updated"
    std::map<QString, QByteArray> files; // served as they are, by file name (any case)

    // A library of some ten playlists with eight to twenty songs each (the
    // demo house's players); ftp: the FTP source's, else the SD card's.
    static std::vector<Category> DemoLibrary(bool ftp);

    // The playlist file of a category as a by-name or by-path read gets it.
    static QByteArray FileByName(const Category& c);
    static QByteArray FileByPath(const Category& c);
    // A by-path open's path as the player reads it back.
    static QString DecodePath(const uint8_t* bytes, size_t n);

  private:
    struct Open {
        uint8_t r1 = 0, r2 = 0;
        QByteArray data;
    };
    std::vector<Reply> Text(const std::string& text);
    std::vector<Reply> Lists(const Received& f);
    std::vector<Reply> FileList(const Received& f);
    std::vector<Reply> File(const Received& f);
    std::optional<QByteArray> FindFile(const QString& name, bool byPath) const;
    std::vector<Reply> PlayingInfo(char s);
    Source* SourceOf(char code);
    Source* SourceOfKind(uint8_t kind);

    std::map<std::pair<uint16_t, uint16_t>, Open> opens_; // by requester and operation
};

} // namespace busdev
