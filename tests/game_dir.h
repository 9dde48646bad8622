// A throwaway working folder holding image/ and txt/, entered for the test.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Every picture the game loads, as the recording kit only needs them to exist.
inline const std::vector<std::string>& GamePictureNames() {
  // Built once on the first call, so the returned reference stays valid for the rest of the
  // program.
  static const std::vector<std::string> names = {
      "map02.png", "blue_filter.png", "red_filter.png", "cursor01.png", "cursor02.png",
      "menu.png", "menu_cursor01.png", "menu_cursor02.png", "attack.png", "magic.png",
      "player_turn.png", "enemy_turn.png", "title.png", "game_over.png", "game_clear.png",
      "gauge.png", "p_frame.png", "e_frame.png", "arrow.png", "$Actor19.png", "$Actor19_1.png",
      "$Actor37.png", "$Actor37_1.png", "$Actor38.png", "$Actor38_1.png", "$Actor83.png",
      "$Actor83_1.png", "$Actor7.png", "$Actor7_1.png", "$Actor6.png", "$Actor6_1.png"};
  return names;
}

// A 25 x 24 field of cost 1, the size of the shipped map.
inline std::string OpenFieldMapText(int width = 25, int height = 24) {
  // The first line gives width and height, then each row lists that many 1s. For example, width 3
  // and height 2 gives "3,2\n1,1,1\n1,1,1\n".
  std::string text = std::to_string(width) + "," + std::to_string(height) + "\n";
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) text += column == 0 ? "1" : ",1";
    text += "\n";
  }
  return text;
}

// Construction moves the process's working directory into a fresh temp folder, and destruction
// moves it back and deletes the folder. Copying is deleted because each copy would restore and
// delete the folder again.
struct GameDir {
  std::filesystem::path previous;
  std::filesystem::path root;

  explicit GameDir(const std::string& mapText = OpenFieldMapText(), bool withPictures = true) {
    previous = std::filesystem::current_path();
    // The process id keeps parallel test processes apart, and the counter keeps successive
    // GameDirs in one process apart. remove_all then clears any folder left over under that name.
    root = std::filesystem::temp_directory_path() /
           ("kelvaran-test-" + std::to_string(::getpid()) + "-" + std::to_string(Counter()++));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "image");
    std::filesystem::create_directories(root / "txt");
    if (withPictures) {
      // Each picture file holds only the text "png", not real image data.
      for (const std::string& name : GamePictureNames()) WriteFile("image/" + name, "png");
    }
    WriteFile("txt/map02.txt", mapText);
    std::filesystem::current_path(root);
  }
  ~GameDir() {
    // Going back before deleting keeps the process from being left inside a removed folder.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
  }
  GameDir(const GameDir&) = delete;
  GameDir& operator=(const GameDir&) = delete;

  void WriteFile(const std::string& relative, const std::string& text) const {
    // Paths are joined to root, so this works before the constructor changes directory. It
    // overwrites any existing file, and the temporary stream closes at the end of the statement.
    std::ofstream(root / relative, std::ios::binary) << text;
  }
  void Remove(const std::string& relative) const { std::filesystem::remove(root / relative); }

  static int& Counter() {
    static int counter = 0;
    return counter;
  }
};
