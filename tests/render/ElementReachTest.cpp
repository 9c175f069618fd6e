// How far a block reference reaches, against a brute-force oracle on
// generated graphs of definitions: chains, definitions that place
// themselves and rings of definitions that place one another, their
// figures drawn with pens of their own widths, zig-zag line types and dots;
// and a chain far longer than a walk by calls could follow.

#include "tests/elements/BlockFixture.h"
#include "tests/render/RenderFixture.h"

#include "bench/support/Random.h"
#include "document/ZhdData.h"
#include "elements/KBlock.h"
#include "elements/KLine.h"
#include "elements/KPoint.h"
#include "render/ElementReach.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// A line, a zig-zag line or a point: their reach never takes a definition in.
TZhdElemPtr RandomFigure(TRandom& random)
{
    if (random.Below(4) == 0) {
        auto point = boost::make_shared<TKPoint>();
        point->SetPos(TBPoint(random.Between(-20, 20), random.Between(-20, 20)));
        point->SetPenColor(static_cast<std::uint16_t>(random.Below(4)));
        return point;
    }
    auto line = LineElem(random.Between(-20, 20), random.Between(-20, 20), random.Between(-20, 20),
                         random.Between(-20, 20));
    line->SetPenColor(static_cast<std::uint16_t>(random.Below(4)));
    line->SetPenWidth(static_cast<std::uint16_t>(random.Below(4) * 1000));
    line->SetPenStyle(static_cast<std::uint8_t>(random.Below(3) == 0 ? 6 : 1));
    return line;
}

// Definitions 1 to `count`, each of up to three figures and up to three
// references to any of them, itself too; the references' own pens vary.
void AddRandomDefinitions(TZhdData& document, TRandom& random, int count)
{
    for (int number = 1; number <= count; ++number) {
        TKBlockDefine define;
        define.SetNumber(static_cast<std::uint32_t>(number));
        define.SetName("d" + std::to_string(number));
        TZhdElemList contents;
        for (int i = random.Below(4); i > 0; --i)
            contents.Append(RandomFigure(random));
        for (int i = random.Below(4); i > 0; --i) {
            auto block = BlockElem(static_cast<std::uint32_t>(1 + random.Below(count)));
            block->SetPenColor(static_cast<std::uint16_t>(random.Below(4)));
            block->SetPenWidth(static_cast<std::uint16_t>(random.Below(3) * 1000));
            contents.Append(block);
        }
        define.SetElemList(contents);
        document.AppendBlockDefine(define);
    }
}

// The definitions that drawing a reference to the definition may reach: a
// plain search of the definitions, each taken once.
std::set<const TKBlockDefine*> Reachable(const TZhdData& document, const TKBlockDefine* from)
{
    std::set<const TKBlockDefine*> seen;
    std::vector<const TKBlockDefine*> waiting { from };
    while (!waiting.empty()) {
        const TKBlockDefine* define = waiting.back();
        waiting.pop_back();
        if (!seen.insert(define).second)
            continue;
        const TZhdElemList& contents = define->GetElemListRef();
        for (auto elem = contents.Begin(); elem != contents.End(); ++elem) {
            if (const auto* block = dynamic_cast<const TKBlock*>(elem->get()))
                waiting.push_back(document.FindBlockDefine(static_cast<std::uint32_t>(block->GetBlockNumber())));
        }
    }
    return seen;
}

// The oracle: a reference reaches as far as its own pen and every element of
// every definition it may reach, each element measured on its own; a
// reference among them by its pen alone, which reaches as far as a plain
// line's of the same pen.
class BruteForceReach {
public:
    explicit BruteForceReach(TZhdData& document) : document_(document), figures_(document) {}

    double Of(const TKBlock& block)
    {
        double farthest = PenOf(block);
        for (const TKBlockDefine* define : Reachable(document_, DefinitionOf(block))) {
            const TZhdElemList& contents = define->GetElemListRef();
            for (auto elem = contents.Begin(); elem != contents.End(); ++elem) {
                const auto* inner = dynamic_cast<const TKBlock*>(elem->get());
                farthest = std::max(farthest, inner != nullptr ? PenOf(*inner)
                                                               : figures_.Millimetres(**elem, (*elem)->GetTypeCode()));
            }
        }
        return farthest;
    }

    const TKBlockDefine* DefinitionOf(const TKBlock& block) const
    {
        return document_.FindBlockDefine(static_cast<std::uint32_t>(block.GetBlockNumber()));
    }

private:
    double PenOf(const TKBlock& block)
    {
        TKLine line;
        line.SetPenColor(block.GetPenColor());
        line.SetPenWidth(block.GetPenWidth());
        line.SetPenStyle(1);
        return figures_.Millimetres(line, line.GetTypeCode());
    }

    TZhdData& document_;
    TElementReach figures_;
};

// Whether two definitions of the document place each other, through others
// or not.
bool HasRing(const TZhdData& document)
{
    const TSList<TKBlockDefine>& defines = document.GetBlockDefinesPtr();
    for (auto define = defines.Begin(); define != defines.End(); ++define) {
        for (const TKBlockDefine* other : Reachable(document, &*define)) {
            if (other != &*define && Reachable(document, other).contains(&*define))
                return true;
        }
    }
    return false;
}

} // namespace

TEST(ElementReachOracle, AReferenceReachesAsFarAsEveryDefinitionItMayDraw)
{
    int rings = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        TRandom random(seed);
        TZhdData document;
        ShowOneMillimetrePerPixel(document.GetInfoRegPtr(), 200, 100);
        ShowWidthsDotsAndZigZags(document);
        const int count = 1 + random.Below(10);
        AddRandomDefinitions(document, random, count);
        // A reference to each definition, asked in a random order of one
        // reach's life, so that walks begin anywhere in the graph.
        std::vector<boost::shared_ptr<TKBlock>> references;
        for (int number = 1; number <= count; ++number) {
            references.push_back(BlockElem(static_cast<std::uint32_t>(number)));
            references.back()->SetPenWidth(static_cast<std::uint16_t>(random.Below(2) * 500));
        }
        for (std::size_t i = references.size(); i > 1; --i)
            std::swap(references[i - 1], references[static_cast<std::size_t>(random.Below(static_cast<int>(i)))]);
        TElementReach reach(document);
        BruteForceReach oracle(document);
        unsigned widest_own_pen = 0;
        for (const auto& block : references) {
            SCOPED_TRACE(block->GetBlockNumber());
            EXPECT_DOUBLE_EQ(reach.Millimetres(*block, block->GetTypeCode()), oracle.Of(*block));
            widest_own_pen = std::max<unsigned>(widest_own_pen, block->GetPenWidth());
        }
        for (const auto& block : references)
            EXPECT_GE(reach.MostMillimetres(widest_own_pen), reach.Millimetres(*block, block->GetTypeCode()));
        rings += HasRing(document) ? 1 : 0;
    }
    EXPECT_GT(rings, 50) << "graphs with rings of definitions";
}

// A chain of 20,000 definitions, each placing the next, the last drawn with
// a pen 30 pixels wide: the first reaches as far as the last. The chain is
// deep enough that a walk calling itself for every level would run out of
// stack.
TEST(ElementReach, AChainLongerThanACallStackReachesAsFarAsItsLastDefinition)
{
    constexpr int depth = 20000;
    TZhdData document;
    ShowOneMillimetrePerPixel(document.GetInfoRegPtr(), 200, 100);
    ShowWidthsDotsAndZigZags(document);
    auto wide = LineElem(0, 0, 1, 0);
    wide->SetPenColor(1);
    wide->SetPenWidth(3000);
    for (int k = 1; k < depth; ++k)
        AddDefinition(document, static_cast<std::uint32_t>(k), { LineElem(0, 0, 1, 0), BlockElem(k + 1) });
    AddDefinition(document, depth, { wide });
    TElementReach reach(document);
    const auto top = BlockElem(1);
    EXPECT_DOUBLE_EQ(reach.Millimetres(*top, top->GetTypeCode()), reach.Millimetres(*wide, wide->GetTypeCode()));
}
