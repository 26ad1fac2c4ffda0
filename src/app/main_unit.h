#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "store/data_folder.h"

#include "ui/form.h"

namespace tarvela {

// The launcher: the logo, the buttons that open the other windows and the
// notice. Creating it finds the program's directory and loads the data files.
class Tmain_form : public ui::Form {
 public:
  explicit Tmain_form(std::filesystem::path program_dir);

  void FormCreate();
  void FormShow();
  void Image1Click();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button7Click();
  void Button8Click();
  void Button9Click();
  void Button10Click();
  // Before the program ends: unsaved ingredient changes are saved, dropped or
  // kept with the program running, as the user answers. False keeps it running.
  bool FormCloseQuery();

  // The data operations, on the global tables.
  void LoadProfiles();
  void LoadIngred();
  void LoadBluda();
  void SaveProfiles();
  void SaveIngred();
  void SaveBluda();

  ui::Button Button1;
  ui::Button Button2;
  ui::Button Button3;
  ui::Button Button4;
  ui::Button Button5;
  ui::Button Button6;
  ui::Button Button7;
  ui::Button Button8;
  ui::Image Image1;
  ui::Memo Memo1;
  ui::Button Button9;
  ui::Button Button10;  // «Дневник питания», below the three catalogue and calculator buttons

 private:
  std::filesystem::path program_dir_;
};

extern Tmain_form* main_form;

// Before the windows: finds the data folder of the run and makes it ready.
// When it cannot be, one error box names the folder and the result is empty;
// the program then ends.
std::optional<std::filesystem::path> OpenDataFolder(const std::function<DataFolder()>& locate);

// Start-up: sets the application title and creates the nine windows in their
// order (creating the main window loads the data). DestroyForms releases them.
void CreateForms(const std::filesystem::path& program_dir);
void DestroyForms();

}  // namespace tarvela
