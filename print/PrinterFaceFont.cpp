#include "print/PrinterFaceFont.h"

#include "platform/FontEngine.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

QByteArray Bytes(const std::vector<std::uint8_t>& table)
{
    return QByteArray(reinterpret_cast<const char*>(table.data()), static_cast<qsizetype>(table.size()));
}

// The header (version, revision, dates, checksum) tells one file from
// another; the naming table tells the faces of one collection apart.
struct TFaceIdentity {
    QByteArray head;
    QByteArray name;

    bool MatchedBy(const QRawFont& font) const
    {
        return font.isValid() && !head.isEmpty() && font.fontTable("head") == head && font.fontTable("name") == name;
    }
};

std::optional<QRawFont> FamilyFont(const QString& family, int units_per_em, const TFaceIdentity& identity)
{
    QFont font(family);
    font.setPixelSize(units_per_em);
    // The glyphs are named by number: no other font may stand in. A page
    // keeps outlines; on pixels they are whole pixels, as a printer's are.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline | QFont::NoAntialias));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    QRawFont raw = QRawFont::fromFont(font);
    if (!identity.MatchedBy(raw))
        return std::nullopt;
    return raw;
}

std::optional<QRawFont> FindFaceFont(const font_engine::TScaledFont& scaled)
{
    const font_engine::TDesignFrame& frame = scaled.DesignFrame();
    if (qGuiApp == nullptr || frame.file.empty() || frame.units_per_em <= 0)
        return std::nullopt;
    const TFaceIdentity identity { Bytes(scaled.FaceTable("head")), Bytes(scaled.FaceTable("name")) };
    // An installed face is in the database already; adding its file again
    // would cost a reading of the whole file.
    if (std::optional<QRawFont> installed = FamilyFont(QString::fromStdString(frame.family), frame.units_per_em, identity))
        return installed;
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(frame.file.string()));
    if (id < 0)
        return std::nullopt;
    for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
        if (std::optional<QRawFont> added = FamilyFont(family, frame.units_per_em, identity))
            return added;
    }
    return std::nullopt;
}

} // namespace

std::optional<QRawFont> PrinterFaceFont(const font_engine::TScaledFont& scaled)
{
    // Few faces are installed, and a face's answer never changes in a run.
    // The table outlives the application object (its fonts must not be
    // let go after Qt's font caches), so it is never freed.
    using TKnownFaces = std::map<std::pair<std::string, int>, std::optional<QRawFont>>;
    static TKnownFaces* const known = new TKnownFaces;
    const font_engine::TDesignFrame& frame = scaled.DesignFrame();
    const auto key = std::make_pair(frame.file.string(), frame.face_index);
    if (auto found = known->find(key); found != known->end())
        return found->second;
    return (*known)[key] = FindFaceFont(scaled);
}
