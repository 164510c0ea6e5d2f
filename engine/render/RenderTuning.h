#pragma once
// Switches for the renderer's cost-saving passes, all on in the game. The
// frame benchmark turns them off one at a time to measure what each saves;
// tests use them to compare pictures with and without.

namespace engine {

struct RenderTuning {
    bool skyAfterOpaque = true;  // the sky fills only what geometry left uncovered
    bool opaqueFrontToBack = true;
    bool distanceCulling = true; // objects beyond the level's draw distance are skipped

    static RenderTuning& Get() {
        static RenderTuning t;
        return t;
    }
};

} // namespace engine
