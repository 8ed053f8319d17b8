# Adds every direct subfolder of the current folder that has a CMakeLists.txt,
# in name order, so areas can be added without editing a shared list.
macro(vd_add_all_subdirectories)
  file(GLOB _vd_children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _vd_children)
  foreach(_vd_child ${_vd_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_vd_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_vd_child}/CMakeLists.txt)
      add_subdirectory(${_vd_child})
    endif()
  endforeach()
endmacro()
