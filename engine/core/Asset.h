#pragma once
// Base of every shared asset (mesh, material, texture, sprite, sound clip,
// font, curve data...). Assets are shared by pointer and named by the
// asset path they were registered under.

#include <memory>
#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& AssetPath() const { return m_AssetPath; }
    void SetAssetPath(std::string path) { m_AssetPath = std::move(path); }

private:
    std::string m_AssetPath;
};

using AssetPtr = std::shared_ptr<Asset>;

} // namespace engine
