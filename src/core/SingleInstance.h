#pragma once

// Base header: any folder may include it.

// Gives a class exactly one instance, created on the first Instance() call.
// DestroyInstance() lets the engine's shutdown (and tests) end it; a later
// Instance() creates a fresh one.
template <class T> class SingleInstance
{
public:
    static T* Instance()
    {
        if (!s_instance)
            s_instance = new T();
        return static_cast<T*>(s_instance);
    }

    static bool HasInstance() { return s_instance != nullptr; }

    static void DestroyInstance() { delete static_cast<T*>(s_instance); }

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

protected:
    SingleInstance() = default;
    ~SingleInstance()
    {
        if (s_instance == this)
            s_instance = nullptr;
    }

private:
    inline static SingleInstance* s_instance = nullptr;
};
