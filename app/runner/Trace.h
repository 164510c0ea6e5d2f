#pragma once
// The runner's per-frame trace: one JSON line per frame with the frame
// number, the game time and, for each traced root object, its name, active
// flag, world position, Euler angles and its components' traced values.
// Numbers are rounded to five decimals; a value that is not finite is
// written as the string "NaN", "Infinity" or "-Infinity", so a fault shows.

#include <cstdio>
#include <string>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
}

namespace aeroduel {

class TraceWriter {
public:
    ~TraceWriter();
    bool Open(const std::string& path, std::string& error);
    // Flushes and closes the file; false (with `error`) when any line could
    // not be written.
    bool Close(std::string& error);
    void SetObjects(std::vector<std::string> names) { m_Names = std::move(names); }
    // Writes the line of the frame that just ended.
    void WriteFrame(const engine::Scene* scene, unsigned long long frame, double gameTime);
    static std::string FrameLine(const engine::Scene* scene, const std::vector<std::string>& names,
                                 unsigned long long frame, double gameTime);

private:
    std::FILE* m_File = nullptr;
    std::string m_Path;
    bool m_WriteFailed = false;
    std::string m_Error;
    std::vector<std::string> m_Names;
};

} // namespace aeroduel
