#pragma once
#include "core/String.h"

#include <list>

// Base of the pooled game entities. Every entity class T has one fixed pool
// of objects, built once and never grown; an object's id is its index in that
// pool. Free ids wait in a first-in, first-out list: ids are taken from the
// front and given back at the back, so an id just given back is the last one
// to be used again. Nothing is constructed or destroyed while the game runs.
//
// The pools themselves live in game/EntityPools.cpp.
template <class T>
class ModelObject {
public:
    virtual ~ModelObject() = default;
    // Every entity class sets its own defaults; called by Create.
    virtual void Reset() = 0;

    ModelObject(const ModelObject&) = delete;
    ModelObject& operator=(const ModelObject&) = delete;

    int id = -1;
    bool alive = false;
    // How many times the object has been taken from its pool. With the id it
    // names one life of the object, so that a holder of an old id can tell
    // that the slot now holds another entity.
    unsigned life = 0;

    // Takes the first free object, marks it alive and resets it. Null when the
    // pool has no free object left. The pool keeps owning the object: the
    // caller has it on loan until it hands it back through GiveBack or
    // ReleaseList, and never deletes it.
    static T* Create();
    // Marks the object dead and appends its id to the free list. An object that
    // is not alive, or not from the pool, is ignored (so an id never enters the
    // free list twice).
    static void GiveBack(T* object);
    // Gives back every object of the list in list order and empties the list.
    template <class List>
    static void ReleaseList(List& list)
    {
        for (T* object : list)
            GiveBack(object);
        list.clear();
    }

    static int FreeCount();
    static int PoolSize();
    // The pool object with that id (alive or not), null when out of range.
    static T* Get(int id);
    // The free ids in the order they will be handed out.
    static const std::list<int>& FreeIds();
    // "ModelObject::LogStats() - %s : total objects: %i, Dead objects %i, Live objects %i"
    static void LogStats(const String& name);

    // Builds the pool now if it is not built yet.
    static void BuildPool();
    static void BuildFreeList();

protected:
    // Objects built while their pool is being built take the next id and join
    // the free list; any other object of T (a stand-alone value) keeps id -1.
    ModelObject();

private:
    static std::list<int>& FreeList();
    static T* Objects();
};
