/*
 * Hands out balls, bricks, drop items and projectiles from one fixed array per type. The first use
 * of Objects constructs the array, and each object's constructor takes the next id and puts it on
 * the free list. Create takes ids from the front, GiveBack appends them at the back, and alive
 * tells which side an object is on.
 */
#include "game/EntityPools.h"

#include "core/Log.h"
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/DropItem.h"
#include "game/ModelObject.h"
#include "game/Projectile.h"

namespace {

// Next id to hand out while T's pool is being built.
template <class T>
int& IdCounter()
{
    static int counter = 0;
    return counter;
}

// True only while T's pool constructs its objects.
template <class T>
bool& BuildingPool()
{
    static bool building = false;
    return building;
}

// The size of T's pool.
template <class T>
struct PoolSizeOf;
template <>
struct PoolSizeOf<Ball> {
    static constexpr int value = BALL_POOL_SIZE;
};
template <>
struct PoolSizeOf<Brick> {
    static constexpr int value = BRICK_POOL_SIZE;
};
template <>
struct PoolSizeOf<DropItem> {
    static constexpr int value = DROP_ITEM_POOL_SIZE;
};
template <>
struct PoolSizeOf<Projectile> {
    static constexpr int value = PROJECTILE_POOL_SIZE;
};

// The order does the work: guard raises the flag, the objects then draw ids 0 to N - 1 as they are
// constructed, and the constructor body lowers the flag again.
template <class T, int N>
struct Pool {
    struct Guard {
        Guard() { BuildingPool<T>() = true; }
    };
    Guard guard; // constructed before the objects
    T objects[N];
    Pool() { BuildingPool<T>() = false; }
};

} // namespace

template <class T>
ModelObject<T>::ModelObject()
{
    // An object made outside its pool draws no id and stays off the free list.
    if (BuildingPool<T>()) {
        id = IdCounter<T>()++;
        FreeList().push_back(id);
    }
}

template <class T>
std::list<int>& ModelObject<T>::FreeList()
{
    static std::list<int> freeIds;
    return freeIds;
}

template <class T>
T* ModelObject<T>::Create()
{
    // Comes before the list is read: the first call builds the pool, which fills the list.
    T* objects = Objects();
    std::list<int>& freeIds = FreeList();
    if (freeIds.empty())
        return nullptr;
    const int taken = freeIds.front();
    freeIds.pop_front();
    T* object = objects + taken;
    object->alive = true;
    ++object->life;
    object->Reset();
    return object;
}

template <class T>
void ModelObject<T>::GiveBack(T* object)
{
    // An object already free is ignored; listing its id twice would hand one object to two owners.
    if (!object || !object->alive || object->id < 0 || object->id >= PoolSize())
        return;
    // Rejects an object that carries a pool id without sitting in that slot.
    if (Objects() + object->id != object)
        return;
    object->alive = false;
    FreeList().push_back(object->id);
}

template <class T>
int ModelObject<T>::FreeCount()
{
    Objects();
    return int(FreeList().size());
}

template <class T>
T* ModelObject<T>::Get(int objectId)
{
    if (objectId < 0 || objectId >= PoolSize())
        return nullptr;
    // Dead objects are returned as well, so a caller that needs a live one has to look at alive.
    return Objects() + objectId;
}

template <class T>
const std::list<int>& ModelObject<T>::FreeIds()
{
    Objects();
    return FreeList();
}

template <class T>
void ModelObject<T>::LogStats(const String& name)
{
    const T* objects = Objects();
    const int total = PoolSize();
    int dead = 0;
    for (int i = 0; i < total; ++i)
        if (!objects[i].alive)
            ++dead;
    Log::Printf("ModelObject::LogStats() - %s : total objects: %i, Dead objects %i, Live objects %i",
                name.c_str(), total, dead, total - dead);
}

template <class T>
void ModelObject<T>::BuildPool()
{
    Objects();
}

template <class T>
void ModelObject<T>::BuildFreeList()
{
    FreeList();
}

template <class T>
int ModelObject<T>::PoolSize()
{
    return PoolSizeOf<T>::value;
}

template <class T>
T* ModelObject<T>::Objects()
{
    static Pool<T, PoolSizeOf<T>::value> pool;
    return pool.objects;
}

// The member bodies are defined in this source, so other code can link against these four types
// only.
template class ModelObject<Ball>;
template class ModelObject<Brick>;
template class ModelObject<DropItem>;
template class ModelObject<Projectile>;

void BuildEntityPools()
{
    ModelObject<Ball>::BuildFreeList();
    ModelObject<Brick>::BuildFreeList();
    ModelObject<Brick>::BuildPool();
    ModelObject<DropItem>::BuildFreeList();
    ModelObject<Ball>::BuildPool();
    ModelObject<Projectile>::BuildFreeList();
    ModelObject<DropItem>::BuildPool();
    ModelObject<Projectile>::BuildPool();
}
