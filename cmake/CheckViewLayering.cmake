# cmake -DROOT=<source folder> [-DSTAMP=<file>] -P CheckViewLayering.cmake
# The view is one library, so its include path cannot keep its folders
# apart; this check does. Inside view/ the arrows run root -> menu, playing,
# screens -> visuals and never back: visuals/ includes nothing else of view/,
# and a subfolder includes itself and visuals/ but not the root or a
# sibling. The editor reaches into view/ through its root (QalView, the
# editor's and the model's view bases); the few subfolder headers it edits
# or shows are named below, and a new reach must be added there on purpose.
cmake_minimum_required(VERSION 3.20)
set(editor_reaches
  # The theme, its brick looks, effect lists and ball types are what the
  # editor's brick view edits and saves.
  view/visuals/Theme.h view/visuals/BrickVisual.h view/visuals/BallType.h
  view/visuals/EffectType.h view/visuals/EffectTypeList.h
  # The text view shows the level's texts in the dialog the player sees.
  view/playing/LevelInfoDialog.h)

set(refused "")
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/view/*.h ${ROOT}/view/*.cpp ${ROOT}/editor/*.h ${ROOT}/editor/*.cpp)
foreach(file IN LISTS files)
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"view/")
  if(file MATCHES "^view/([a-z]+)/")
    set(allowed "^view/(${CMAKE_MATCH_1}|visuals)/")
  elseif(file MATCHES "^view/")
    set(allowed "^view/")
  else()
    set(allowed "^view/[^/]+$")
  endif()
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" header "${line}")
    if(header MATCHES "${allowed}")
      continue()
    endif()
    if(file MATCHES "^editor/" AND header IN_LIST editor_reaches)
      continue()
    endif()
    string(APPEND refused "\n  ${file} includes ${header}")
  endforeach()
endforeach()
if(refused)
  message(FATAL_ERROR "Includes that run back up the view's folders:${refused}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
