// libsndfile 1.2 loses its Vorbis state when opening a truncated Ogg stream fails; the decoder tests
// open such files on purpose. The leak checker of sanitizer builds reads this hook.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:vorbis_info_init\n";
}
