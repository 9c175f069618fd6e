/*
 * Makes a default element of the class whose TypeCode matches, in the arena when one is given and
 * otherwise on the heap; a class name is first turned into its type code.
 */
#include "elements/ElemFactory.h"

#include "elements/ElemKind.h"
#include "elements/KBlock.h"
#include "elements/KCircle.h"
#include "elements/KLine.h"
#include "elements/KMoji.h"
#include "elements/KPoint.h"
#include "elements/KSolid.h"
#include "elements/KSunpou.h"

#include <boost/make_shared.hpp>

namespace {

template <typename Class>
TZhdElemPtr Create(const TElemArenaPtr& arena)
{
    return arena ? TElemArena::Make<Class>(arena) : boost::make_shared<Class>();
}

template <typename... Classes>
TZhdElemPtr CreateOneOf(int type_code, const TElemArenaPtr& arena)
{
    // The fold stops at the first matching class: && skips Create on a mismatch and || stops at a
    // non-empty result, and no match leaves elem empty.
    TZhdElemPtr elem;
    // The first class whose type code matches makes the element.
    static_cast<void>(((Classes::TypeCode == type_code && (elem = Create<Classes>(arena))) || ...));
    return elem;
}

} // namespace

TZhdElemPtr CreateElemByClassName(const std::string& archive_class_name, const TElemArenaPtr& arena)
{
    return CreateElemByTypeCode(TypeCodeOfArchiveClassName(archive_class_name), arena);
}

TZhdElemPtr CreateElemByTypeCode(int type_code, const TElemArenaPtr& arena)
{
    return CreateOneOf<TKLine, TKCircle, TKPoint, TKMoji, TKSolid, TKBlock, TKSunpou>(type_code, arena);
}
