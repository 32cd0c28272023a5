// The SHA-256 digest the programs record of the files they write (hex, as the
// records of files saved with rows hold it), computed by libcrypto, which uses
// the processor's SHA instructions where it has them (several times Qt's
// software hash: an import's pictures are hashed at about the speed they are
// written). Where libcrypto offers no SHA-256 (a configuration that leaves it
// out), Qt's computes the same digest. A step libcrypto refuses leaves no
// digest (Hex is empty), never a wrong one.
//
//   data::Sha256 hash;
//   hash.Add(chunk); ... hash.Add(chunk);
//   const QByteArray hex = hash.Hex();
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>

namespace data {

class Sha256 {
  public:
    Sha256();
    ~Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    // Appends bytes to what is hashed.
    void Add(QByteArrayView bytes);
    // The digest of everything added so far, in lower-case hex; more may
    // be added after it.
    QByteArray Hex() const;
    // Starts again, with nothing added.
    void Reset();

    // The digest (hex) of bytes.
    static QByteArray HexOf(QByteArrayView bytes);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace data
