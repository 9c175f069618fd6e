// The status buttons: their captions from the displayed drawing's header
// and view, each as wide as its caption, laid out leftwards from the right
// end of their panel; the position text has the rest of the panel.

#include "ui/window/StatusButtons.h"

#include "controls/Toolbar97.h"
#include "core/KDefine.h"
#include "document/ZhdData.h"
#include "platform/Numbers.h"
#include "platform/ShiftJis.h"
#include "platform/ui/QtText.h"

#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace {

// Between the panel's right end and the magnification, and between the
// position text and the display unit.
constexpr int edge_gap = 2;

} // namespace

TStatusButtons::TStatusButtons(TMainWindowHost& host, const TStatusButtonsControls& controls)
    : TMainFeature(host)
    , controls_(controls)
{
}

void TStatusButtons::UpdateStatusButtons(int kind)
{
    TZhdData* document = host_.Document();
    if (!document)
        return;
    const TStatusButtonsControls& c = controls_;
    const TZhdHead head = document->GetHead();
    const int group = std::clamp(head.GetWriteGroup(), 0, 15);
    if (kind == 0 || kind == 1) {
        static const char8_t* const captions[] = { u8"実寸mm", u8"実寸ｍ", u8"図寸mm" };
        static const char8_t* const labels[] = { u8" mm ", u8" ｍ ", u8" mm [図寸] " };
        const int unit = std::clamp(display_unit_, 0, 2);
        const double scale = head.GetGroupScale(group);
        unit_factor_ = unit == 0 ? scale : unit == 1 ? scale * 0.001 : 1.0;
        unit_label_ = sj(labels[unit]);
        SetCaption(c.sbtnUnit, QtText(captions[unit]));
    }
    if (kind == 0 || kind == 2)
        SetCaption(c.sbtnPaper, SjisText(LookUp(SharedDefine().PaperNames, head.GetPaperSize())));
    if (kind == 0 || kind == 3)
        SetCaption(c.sbtnScale, QString::fromStdString("S=1/" + FloatToStrGeneral(head.GetGroupScale(group))));
    if (kind == 0 || kind == 4) {
        static const char hex[] = "0123456789ABCDEF";
        const TZhdGrp group_record = head.GetGroup(group);
        const int layer = std::clamp(group_record.GetWriteLayer(), 0, 15);
        const std::string group_name = group_record.GetName();
        const std::string layer_name = head.GetLayer(group, layer).GetName();
        std::string caption = std::string("[") + hex[group] + "-" + hex[layer] + "]" + group_name;
        if (!group_name.empty() && !layer_name.empty())
            caption += " - ";
        caption += layer_name;
        SetCaption(c.sbtnGroupLayer, SjisText(caption));
    }
    if (kind == 0 || kind == 5) {
        const double packed = document->GetInfoAngle().GetPackedDMS();
        SetCaption(c.sbtnAxis, QtText(u8"∠") + QString::fromStdString(FloatToStrGeneral(packed, 5, 2)));
    }
    if (kind == 0 || kind == 6)
        SetMagnification(document->GetInfoRegPtr());
    LayOut();
}

void TStatusButtons::ShowMagnification(const TInfoREG& info)
{
    SetMagnification(info);
    LayOut();
}

void TStatusButtons::SetMagnification(const TInfoREG& info)
{
    const TStatusButtonsControls& c = controls_;
    SetCaption(c.sbtnBairitsu,
               QtText(u8"×") + QString::fromStdString(FloatToStrGeneral(info.GetView().GetScale(), 5, 2)));
    c.sbtnBairitsu->setToolTip(SjisText(info.GetStatusText()));
}

// Each button is as wide as its caption, but never narrower than 40 pixels,
// and a margin wider.
void TStatusButtons::SetCaption(QToolButton* button, const QString& caption)
{
    constexpr int minimum_width = 40;
    constexpr int margin = 8;
    const QFontMetrics metrics(controls_.sbtnUnit->font());
    button->setText(caption);
    button->resize(std::max(metrics.horizontalAdvance(caption), minimum_width) + margin, button->height());
}

void TStatusButtons::LayOut()
{
    // Right to left from the panel's right end, each touching the next, so
    // that a wider caption takes room from the position text and never
    // covers it.
    const TStatusButtonsControls& c = controls_;
    int right = c.Panel3->width() - edge_gap;
    for (QToolButton* button : { c.sbtnBairitsu, c.sbtnAxis, c.sbtnGroupLayer, c.sbtnScale, c.sbtnPaper, c.sbtnUnit }) {
        button->move(right - button->width(), button->y());
        right -= button->width();
    }
    QLabel* position = c.Label4;
    position->resize(std::max(0, right - edge_gap - position->x()), position->height());
}

void TStatusButtons::NextDisplayUnit()
{
    display_unit_ = (display_unit_ + 1) % 3;
    UpdateStatusButtons(1);
}

void TStatusButtons::FitPanel()
{
    const TStatusButtonsControls& c = controls_;
    c.Panel3->resize(std::max(0, c.ToolbarPanel3->width() - 12), c.Panel3->height());
    LayOut();
}

void TStatusButtons::ShowPosition(const QString& text)
{
    controls_.Label4->setText(text);
}

std::vector<TSettingsBlock> TStatusButtons::SettingsBlocks()
{
    TSettingKeys keys;
    keys.Choice("Other", "ViewUnit", 0, 2, BindNumber(display_unit_));
    return { keys.Block(TSettingsPart::Other) };
}
