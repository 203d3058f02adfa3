# The install step's menu entry: Zymatron.desktop in the user's applications folder
# ($XDG_DATA_HOME/applications, by default ~/.local/share/applications), starting the
# installed program with its own folder as the working folder and showing its icon.
cmake_policy(VERSION 3.25)
set(folder "${CMAKE_INSTALL_PREFIX}")
if("$ENV{XDG_DATA_HOME}" MATCHES "^/")
  set(applications "$ENV{XDG_DATA_HOME}/applications")
elseif("$ENV{HOME}" MATCHES "^/")
  set(applications "$ENV{HOME}/.local/share/applications")
else()
  message(WARNING "Neither XDG_DATA_HOME nor HOME names a folder: no menu entry written")
  return()
endif()

# Exec takes the program as one quoted argument: quote, backquote and dollar escaped by a
# backslash, which the value's own escaping doubles, and the field-code sign doubled. (The
# install step refuses folder names with a backslash or a line break.)
set(quoted "${folder}")
foreach(c "\"" "`" "$")
  string(REPLACE "${c}" "\\\\${c}" quoted "${quoted}")
endforeach()
string(REPLACE "%" "%%" quoted "${quoted}")

set(entry "$ENV{DESTDIR}${applications}/Zymatron.desktop")
message(STATUS "Menu entry: ${entry}")
file(WRITE "${entry}" "[Desktop Entry]
Type=Application
Version=1.4
Name=Zymatron
GenericName=Maischesteuerung
Comment=Steuert das Maischen beim Bierbrauen: Rasten, Heizung, Rührwerk und Alarm
Keywords=Brauen;Bier;Maische;Rast;Temperatur;Relais;
Exec=\"${quoted}/Zymatron\"
Path=${folder}
Icon=${folder}/Graphics/Zymatron.png
Terminal=false
Categories=Utility;
StartupWMClass=Zymatron
")
