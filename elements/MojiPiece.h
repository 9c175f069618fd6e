#pragma once

// TMojiPiece: one displayed character of a laid-out text (KMojiLayout.cpp),
// as plain values: where it stands, its size, direction and style, its pen
// colour and its face. The drawing of a text draws these; TKMoji's
// LayoutPieces makes texts of them for the callers that want elements.
//
// A piece is one character, one byte or two, as the layout cuts them; its
// face is the text's own or the Gothic face a "^\" code switched to, so a
// piece holds no string and costs no allocation.

#include "core/Angle.h"
#include "core/BPoint.h"
#include "document/Status.h"
#include "document/ZhdMoji.h"
#include "elements/TextDirection.h"

#include <boost/container/small_vector.hpp>

#include <cstdint>
#include <string_view>

// The cosines and sines a piece's upper corner is found with: of its
// direction, and of the upright across it. The pieces of a text mostly
// share their angle, and so these.
struct TPieceTurns {
    TCosSin along;
    TCosSin up;
    static TPieceTurns Of(const TAngle& angle);
};

class TMojiPiece {
public:
    // The start's tag holds the style bits (1 italic, 2 bold, 4 underline,
    // 8 strike-out).
    TBPoint start;
    TBPoint end;
    TZhdaMoji size;
    TAngle angle;
    // The pen colour and the attribute flags (vertical writing among them).
    TStatus status;
    // Drawn in the Gothic face instead of the text's own.
    bool gothic = false;

    std::string_view Characters() const { return { bytes_, length_ }; }
    // The first two bytes of `characters`: the layout gives one character.
    void SetCharacters(std::string_view characters);
    int GetPenColor() const { return status.GetPenColor(); }
    bool IsVertical() const;
    // Across the writing: the height, or the width for vertical writing.
    double GetCharHeight() const;
    // The box point by code, as TKMoji::GetBoxPoint gives it for a text of
    // this piece's place, size, direction and style (KMojiGeometry.cpp).
    TBPoint GetBoxPoint(int code, double along, double across, int slant) const;
    // GetBoxPoint(6, along, across, 0), the upper corner above the start,
    // found without the box's other corners, with the turns of the piece's
    // angle (TPieceTurns::Of(angle)).
    TBPoint RaisedStart(double along, double across, const TPieceTurns& turns) const;

private:
    char bytes_[2] = {};
    std::uint8_t length_ = 0;
};

// The pieces of a text: most texts are labels of a few characters, kept
// without an allocation.
using TMojiPieces = boost::container::small_vector<TMojiPiece, 8>;
