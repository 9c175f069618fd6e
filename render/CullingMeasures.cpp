/*
 * Makes the first TSharedMeasures on a document its drawing's holder until destroyed; Of gives out
 * that holder's measures, or else the caller's own, making either on first ask.
 */
#include "render/CullingMeasures.h"

#include "document/ZhdData.h"

TSharedMeasures::TSharedMeasures(TZhdData& document)
    : document_(document)
    , outermost_(document.drawing_measures_ == nullptr)
{
    if (outermost_)
        document_.drawing_measures_ = this;
}

TSharedMeasures::~TSharedMeasures()
{
    if (outermost_)
        document_.drawing_measures_ = nullptr;
}

TCullingMeasures& TSharedMeasures::Of(TZhdData& document, std::optional<TCullingMeasures>& own)
{
    TSharedMeasures* drawing = document.drawing_measures_;
    std::optional<TCullingMeasures>& measures = drawing != nullptr ? drawing->measures_ : own;
    // Made lazily, so a drawing that never culls measures nothing.
    if (!measures)
        measures.emplace(document);
    return *measures;
}
