find_package(Qt6 REQUIRED COMPONENTS Widgets Svg)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

# Everything of the window but main(), so the GUI tests drive the real thing.
add_library(murava_shell STATIC
  Application.cpp
  MainWindow.cpp
  MenuMarkStyle.cpp
  CanvasWidget.cpp
  CanvasMouse.cpp
  SwatchWidget.cpp
  StatusBarWidget.cpp
  GlyphLine.cpp
  QtFileUi.cpp
  ImportDialog.cpp
  PadPalette.cpp
  PainterCommandLine.cpp
  ${PROJECT_SOURCE_DIR}/resources/murava.qrc
)
target_link_libraries(murava_shell PUBLIC murava_commands Qt6::Widgets)

# The tool-bar icons as PNGs at the sizes of 1x, 1.5x and 2x screens, made
# from their SVGs at build time (see RasterizeIcons.cpp).
add_executable(murava_rasterize_icons RasterizeIcons.cpp)
target_link_libraries(murava_rasterize_icons PRIVATE Qt6::Svg Qt6::Gui)
set(tool_icons line circle pick pen fill undo)
set(tool_icon_sizes 16 24 32)
set(tool_icon_svgs)
set(tool_icon_pngs)
foreach(icon IN LISTS tool_icons)
  list(APPEND tool_icon_svgs ${PROJECT_SOURCE_DIR}/resources/icons/${icon}.svg)
  foreach(size IN LISTS tool_icon_sizes)
    list(APPEND tool_icon_pngs ${CMAKE_CURRENT_BINARY_DIR}/icons/${icon}-${size}.png)
  endforeach()
endforeach()
list(JOIN tool_icon_sizes "," tool_icon_size_list)
add_custom_command(OUTPUT ${tool_icon_pngs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons
  COMMAND murava_rasterize_icons ${CMAKE_CURRENT_BINARY_DIR}/icons ${tool_icon_size_list} ${tool_icon_svgs}
  DEPENDS murava_rasterize_icons ${tool_icon_svgs} VERBATIM)
qt_add_resources(murava_shell tool_icons PREFIX "/" BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${tool_icon_pngs})
murava_warnings(murava_shell)

add_executable(murava main.cpp)
target_link_libraries(murava PRIVATE murava_shell)
murava_warnings(murava)

install(TARGETS murava RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/murava.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/murava.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
