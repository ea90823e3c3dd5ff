// The engine's threads share two heap arenas: the event thread's and one for all the others.
// glibc's heap gives each thread an arena of its own and keeps what a thread frees in that
// arena, for that thread, returning little of it, so the band threads, decoders and save workers
// would each hold on to the peak of their own work. Made before any of the engine's threads.
#pragma once

namespace engine::detail {

struct HeapArenas {
    HeapArenas();
};

}  // namespace engine::detail
