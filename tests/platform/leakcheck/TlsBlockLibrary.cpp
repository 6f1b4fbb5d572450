// A library with thread-local storage of its own, loaded with dlopen: its
// block for a thread is allocated with malloc on the first access, as the
// GL driver's is.
namespace {
thread_local long t_values[4];
} // namespace

extern "C" long* TlsBlockOfThisThread()
{
    return t_values;
}
