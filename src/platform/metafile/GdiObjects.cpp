/*
 * Holds the metafile's object table as a map from slot to object. addAtLowestFree reuses the
 * lowest freed slot before handing out a new one; put writes any slot below MaxSlots, replacing
 * what is there.
 */
#include "platform/metafile/GdiObjects.h"

namespace metafile {

std::optional<quint32> ObjectTable::addAtLowestFree(GdiObject object)
{
    quint32 slot;
    if (!freedSlots_.empty()) {
        // The set is ordered, so begin() is the lowest free slot.
        slot = *freedSlots_.begin();
        freedSlots_.erase(freedSlots_.begin());
    } else if (nextFresh_ < MaxSlots) {
        slot = nextFresh_++;
    } else {
        return std::nullopt;
    }
    objects_.insert_or_assign(slot, std::move(object));
    return slot;
}

bool ObjectTable::put(quint32 index, GdiObject object)
{
    if (index >= MaxSlots)
        return false;
    objects_.insert_or_assign(index, std::move(object));
    return true;
}

const GdiObject* ObjectTable::find(quint32 index) const
{
    const auto it = objects_.find(index);
    return it == objects_.end() ? nullptr : &it->second;
}

void ObjectTable::remove(quint32 index)
{
    // Removing an empty slot changes nothing, including the free list.
    if (objects_.erase(index) == 0)
        return;
    if (index < nextFresh_)
        freedSlots_.insert(index);
}

} // namespace metafile
