#pragma once
#include <vector>

// Deletes every pointer of a vector of owned pointers, then releases the
// vector's storage (it is left empty).
template <class T>
void DeleteAll(std::vector<T*>& owned)
{
    for (T* p : owned)
        delete p;
    std::vector<T*>().swap(owned);
}
