#pragma once

#include "host/input.hpp"
#include "host/sdl/sdl_runtime.hpp"
#include "host/sdl/surface_canvas.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace host::sdl::testing {

/// A folder of its own under the system temp folder, removed again at the end.
class TempFolder {
  public:
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("match3_sdl_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }

  private:
    std::filesystem::path path_;
    static inline int counter_ = 0;
};

/// A square SVG filled with one colour, edge to edge.
inline std::string SolidSvg(const std::string& color, int size = 16) {
    const std::string s = std::to_string(size);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s + "\" height=\"" + s +
           "\" viewBox=\"0 0 " + s + " " + s + "\"><rect x=\"0\" y=\"0\" width=\"" + s +
           "\" height=\"" + s + "\" fill=\"" + color + "\"/></svg>";
}

/// SDL with the dummy video driver for the length of a test.
class SdlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        runtime_ = SdlRuntime::Start(true, error);
        ASSERT_TRUE(runtime_) << error;
    }
    void TearDown() override { runtime_.reset(); }

    std::unique_ptr<SdlRuntime> runtime_;
};

/// Pixels on each side of CanvasTest's canvas.
inline constexpr int kCanvasSide = 100;

/// SDL as above and a square software canvas that the input takes for the screen.
class CanvasTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        canvas_ = SurfaceCanvas::Create(kCanvasSide, kCanvasSide, error);
        ASSERT_TRUE(canvas_) << error;
        Input::Get().Reset();
        Input::Get().screenWidth = kCanvasSide;
        Input::Get().screenHeight = kCanvasSide;
    }
    /// Whatever draws on the canvas goes first.
    void TearDown() override {
        canvas_.reset();
        SdlTest::TearDown();
    }

    std::unique_ptr<SurfaceCanvas> canvas_;
};

}  // namespace host::sdl::testing
