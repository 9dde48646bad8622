// SPDX-License-Identifier: GPL-3.0-or-later
// A throwaway working folder holding image/, sound/ and txt/, entered for
// the test.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data_files.h"

// A field of cost 1, by default the size of the shipped map.
inline std::string OpenFieldMapText(int width = FieldColumns, int height = FieldRows) {
  // The first line is "width,height", followed by height rows of width comma-separated 1s; width 2
  // and height 1 give "2,1\n1,1\n".
  std::string text = std::to_string(width) + "," + std::to_string(height) + "\n";
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) text += column == 0 ? "1" : ",1";
    text += "\n";
  }
  return text;
}

struct GameDir {
  std::filesystem::path previous;
  std::filesystem::path root;

  explicit GameDir(const std::string& mapText = OpenFieldMapText(), bool withPictures = true) {
    previous = std::filesystem::current_path();
    // The process id keeps parallel test processes apart, and the counter keeps successive
    // GameDirs within one process apart.
    root = std::filesystem::temp_directory_path() /
           ("kelvaran-test-" + std::to_string(::getpid()) + "-" + std::to_string(Counter()++));
    // Clears anything left under the same name by an earlier run.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "image");
    std::filesystem::create_directories(root / "sound");
    std::filesystem::create_directories(root / "txt");
    // The recording kit only needs the pictures and sounds to exist.
    if (withPictures) {
      for (const char* picture : AllPictures) WriteFile(picture, "png");
      for (const char* picture : OtherLanguagePictures) WriteFile(picture, "png");
      for (const char* picture : AidPictures) WriteFile(picture, "png");
      for (const char* sound : AllSounds) WriteFile(sound, "wav");
    }
    WriteFile(MapFilePath, mapText);
    // The folder is entered only after every file is written, so code that opens relative paths
    // such as image/ finds them.
    std::filesystem::current_path(root);
  }
  ~GameDir() {
    // Steps out of the folder before it is removed.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
  }
  // Copying is deleted because two copies would both restore the directory and remove the same
  // folder.
  GameDir(const GameDir&) = delete;
  GameDir& operator=(const GameDir&) = delete;

  void WriteFile(const std::string& relative, const std::string& text) const {
    // Binary mode writes the text byte for byte, with no newline translation.
    std::ofstream(root / relative, std::ios::binary) << text;
  }
  void Remove(const std::string& relative) const { std::filesystem::remove(root / relative); }

  // The function-local static starts at 0 and is shared by every GameDir in the process.
  static int& Counter() {
    static int counter = 0;
    return counter;
  }
};
