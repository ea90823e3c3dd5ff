#include "content/generators.hpp"
#include "content/jobs.hpp"
#include "content/scenes/writers.hpp"

namespace content {

// Each writer hands its pictures over as jobs; every failing writer is reported and fails the
// whole run.
void generate_pictures(const Site& site) {
    for (void (*writer)(const Site&) : {write_makeup, write_spa, write_dressup, write_home,
                                        write_show, write_misc, write_social, write_brushes}) {
        if (site.jobs)
            site.jobs->now([&] { writer(site); });
        else
            writer(site);
    }
}

}  // namespace content
