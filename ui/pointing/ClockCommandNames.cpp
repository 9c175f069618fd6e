// The names of the clock-menu commands by id: the whole vocabulary, of which
// the viewer offers or carries out the commands named in ClockCommandNames.h.

#include "ui/pointing/ClockCommandNames.h"

#include "platform/ShiftJis.h"

#include <algorithm>
#include <iterator>

namespace {

// One row of the table: a command id and its name as a UTF-8 literal, which the lookup converts to
// Shift-JIS with sj before returning it.
struct TClockCommandName {
    int id;
    const char8_t* name;
};

// In ascending order of id.
constexpr TClockCommandName clock_command_names[] = {
    { CancelCommand, u8"キャンセル" },
    { 1, u8"AUTO" },
    { 2, u8"線" },
    { 3, u8"矩形" },
    { 4, u8"円弧" },
    { 5, u8"文字" },
    { 6, u8"点" },
    { 7, u8"寸法" },
    { 8, u8"２線" },
    { 9, u8"中心線" },
    { 10, u8"連続線" },
    { 11, u8"複線" },
    { 12, u8"コーナー" },
    { 13, u8"伸縮" },
    { 14, u8"面取" },
    { 15, u8"消去" },
    { 16, u8"複写" },
    { 17, u8"移動" },
    { 18, u8"接線" },
    { 19, u8"接円" },
    { 20, u8"建具平面" },
    { 21, u8"断面" },
    { 22, u8"立面" },
    { 23, u8"多角形" },
    { 24, u8"曲線" },
    { 25, u8"包絡" },
    { 26, u8"分割" },
    { 27, u8"図形" },
    { 28, u8"記号" },
    { 29, u8"パラメトリック" },
    { 30, u8"外部" },
    { 31, u8"測定" },
    { 32, u8"登録選択図" },
    { RangeSelectCommand, u8"範囲選択" },
    { 34, u8"貼付" },
    { 35, u8"ハッチ" },
    { 36, u8"データ整理" },
    { 37, u8"座標ファイル" },
    { 38, u8"接楕円" },
    { 39, u8"表計算" },
    { 40, u8"距離指定点" },
    { 41, u8"式計算" },
    { 42, u8"属性変更" },
    { 43, u8"ソリッド" },
    { 51, u8"線種変更" },
    { 52, u8"属性取得" },
    { 61, u8"鉛直・円周点" },
    { 62, u8"鉛直・円周1/8点" },
    { CentrePointCommand, u8"中心点・Ａ点" },
    { MiddlePointCommand, u8"２点間中心　Ｂ点指示" },
    { 65, u8"オフセット" },
    { 66, u8"線上点・交点" },
    { 67, u8"線上点指示　交点（他の線円指示）" },
    { 71, u8"戻る" },
    { 72, u8"進む" },
    { 73, u8"タグジャンプ" },
    { 74, u8"読変" },
    { 75, u8"コピー" },
    { 76, u8"方向変" },
    { 77, u8"直線伸縮" },
    { 78, u8"全属性取得" },
    { 80, u8"端点移動" },
    { 81, u8"線属性設定" },
    { 82, u8"レイヤ設定" },
    { 83, u8"軸角取得" },
    { 84, u8"軸角･目盛" },
    { 85, u8"目盛基点" },
    { 86, u8"画面倍率" },
    { LineAngleCommand, u8"線角度" },
    { VerticalAngleCommand, u8"鉛直角" },
    { 89, u8"Ｘ軸角度" },
    { 90, u8"２点間角" },
    { 91, u8"数値角度" },
    { LineLengthCommand, u8"線長 取得" },
    { 93, u8"２点間長" },
    { 94, u8"数値 長" },
    { 95, u8"間隔" },
    { 96, u8"縮尺" },
    { 97, u8"ZHCを開く" },
    { 98, u8"開く" },
    { 99, u8"印刷" },
    { 100, u8"保存" },
    { 101, u8"マークジャンプ登録１" },
    { 102, u8"マークジャンプ登録２" },
    { 103, u8"マークジャンプ登録３" },
    { 104, u8"マークジャンプ登録４" },
    { 105, u8"マークジャンプ登録５" },
    { 106, u8"マークジャンプ登録６" },
    { 107, u8"マークジャンプ登録７" },
    { 108, u8"マークジャンプ登録８" },
    { 110, u8"寸法設定" },
    { 111, u8"環境ファイル読込" },
    { 112, u8"基本設定" },
    { 121, u8"マークジャンプ表示１" },
    { 122, u8"マークジャンプ表示２" },
    { 123, u8"マークジャンプ表示３" },
    { 124, u8"マークジャンプ表示４" },
    { 125, u8"マークジャンプ表示５" },
    { 126, u8"マークジャンプ表示６" },
    { 127, u8"マークジャンプ表示７" },
    { 128, u8"マークジャンプ表示８" },
    { 150, u8"ズーム" },
    { 155, u8"範囲確定" },
    { AddRangeCommand, u8"追加範囲" },
    { RemoveRangeCommand, u8"除外範囲" },
    { 283, u8"(-)軸角" },
    { 287, u8"(-)角度" },
    { 289, u8"Ｘ軸(-)角度" },
    { AngleSignFlipCommand, u8"角度±反転" },
    { TangentAngleCommand, u8" ●円接線角● 円上点を指示してください． (L)free (R)Read " },
    { TangentVerticalCommand, u8" ●円接線角● 円上点を指示してください． (L)free (R)Read " },
};

} // namespace

// The lookup is a binary search, so the rows must stay in strictly ascending id order; a row out
// of place can hide itself or its neighbours from the search, and of two rows with one id only the
// first is found.
const std::string& ClockCommandName(int id)
{
    // One shared empty string is returned for every unknown id, so the caller always gets a
    // reference to a string that outlives the call.
    static const std::string none;
    // The first row whose id is not less than the wanted one. Example: id 44 lands on the row of
    // 51 and id 400 lands past the end; both then fail the check below.
    const auto found = std::lower_bound(std::begin(clock_command_names), std::end(clock_command_names), id,
                                        [](const TClockCommandName& entry, int wanted) { return entry.id < wanted; });
    // Ids in the gaps, such as 44 to 50 or 113 to 120, ids above 301 and negative ids have no row
    // and give the empty name, which DrawClockMenu turns into the cancel command.
    if (found == std::end(clock_command_names) || found->id != id)
        return none;
    // Ids 300 and 301 share one name, but each id still finds its own row.
    return sj(found->name);
}
