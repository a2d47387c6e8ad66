# Windows builds (cross-built with mingw-w64): programs linked statically so
# that an .exe needs no DLL beside it, and, when cross-building, every
# program of the build run under Wine through a launcher that keeps a Wine
# prefix inside the build folder.
add_link_options(-static)

if(CMAKE_CROSSCOMPILING)
  find_program(ALAN_WINE wine)
  find_program(ALAN_WINEBOOT wineboot)
  find_program(ALAN_WINESERVER wineserver)
  if(ALAN_WINE AND ALAN_WINEBOOT AND ALAN_WINESERVER)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(ALAN_WINE_ARCH win32)
    else()
      set(ALAN_WINE_ARCH win64)
    endif()
    set(ALAN_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/wine_run.in ${CMAKE_BINARY_DIR}/wine_run @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine_run)
  else()
    message(WARNING "Wine not found: the Windows tests cannot run")
  endif()
endif()
