// The whole-playthrough search on every shipped life and on a story sixteen times the biggest:
// wall time and peak memory of each, each in a process of its own so that its peak is its own.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PlaythroughSearch.h"
#include "StoryLoader.h"

namespace {

const std::string kSource = KEELSTONE_BENCH_SOURCE_DIR;

// Loaded without the checks, whose own search would set the peak.
content::Story Shipped() {
    content::Diagnostics reading;
    return content::LoadStory(
        content::ReadSourceFolder(kSource + "/content", kSource + "/assets/news_pic", reading), reading);
}

// The biggest life played sixteen times over: every cluster and situation copied with its id
// suffixed, the marks and members shared, so that later copies read what earlier ones set.
content::Profile Sixteenfold(const content::Story& story) {
    const content::Profile* biggest = &story.profiles.front();
    for (const content::Profile& p : story.profiles)
        if (p.situations.size() > biggest->situations.size()) biggest = &p;
    content::Profile big = *biggest;
    big.id = biggest->id + "_x16";
    big.clusters.clear();
    big.situations.clear();
    for (int k = 0; k < 16; ++k) {
        const std::string suffix = "_" + std::to_string(k);
        for (content::Cluster c : biggest->clusters) {
            c.id.text += suffix;
            c.opening.text += suffix;
            for (content::Field& f : c.situations) f.text += suffix;
            big.clusters.push_back(c);
        }
        for (content::Situation s : biggest->situations) {
            s.id.text += suffix;
            big.situations.push_back(s);
        }
    }
    return big;
}

void Measure(const content::Story& story, const content::Profile& p) {
    const auto start = std::chrono::steady_clock::now();
    content::PlaythroughFigures f = content::SearchPlaythroughs(story, p);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%-14s %3zu situations  %6.2f s  %5ld MB peak  %-8s %-12s %zu states; final $%.2f to $%.2f\n",
                p.id.c_str(), p.situations.size(), seconds, usage.ru_maxrss / 1024,
                f.weighed    ? "weighed"
                : f.tooLarge ? "too large"
                             : "bounds",
                f.exact ? "exact" : "not exact", f.states, double(f.lowestCents) / 100.0,
                double(f.highestCents) / 100.0);
}

}  // namespace

int main(int argc, char** argv) {
    content::Story story = Shipped();
    if (argc > 1) {
        const std::string which = argv[1];
        if (which == "x16") {
            story.profiles.push_back(Sixteenfold(story));
            Measure(story, story.profiles.back());
        } else if (const content::Profile* p = content::FindProfile(story, which)) {
            Measure(story, *p);
        }
        return 0;
    }
    std::printf("goal: every shipped life weighed exactly in <= 10 s and <= 500 MB; x16 <= 2 GB\n");
    for (const content::Profile& p : story.profiles)
        if (std::system((std::string(argv[0]) + " " + p.id).c_str()) != 0) return 1;
    return std::system((std::string(argv[0]) + " x16").c_str()) == 0 ? 0 : 1;
}
