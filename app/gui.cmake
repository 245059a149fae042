find_package(Qt6 REQUIRED COMPONENTS Widgets Svg)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

# Everything of the window but main(), so the GUI tests drive the real thing.
add_library(murava_shell STATIC
  Application.cpp
  MainWindow.cpp
  MenuMarkStyle.cpp
  LeanStyle.cpp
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

# The tool-bar icons as pixels at the sizes of 1x, 1.5x and 2x screens, made
# from their SVGs at build time (see ToolIcons.h and RasterizeIcons.cpp).
add_executable(murava_rasterize_icons RasterizeIcons.cpp)
target_link_libraries(murava_rasterize_icons PRIVATE Qt6::Svg Qt6::Gui)
# The icons are those the tables name: the tools' rows and the window's other
# buttons, each a `.icon = "NAME"`. A changed table configures anew.
set(icon_tables ${PROJECT_SOURCE_DIR}/tools/ToolTable.h ${CMAKE_CURRENT_SOURCE_DIR}/Commands.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon_tables})
set(tool_icon_svgs)
foreach(table IN LISTS icon_tables)
  file(STRINGS ${table} icon_rows REGEX "\\.icon = \"[A-Za-z0-9_-]+\"")
  foreach(row IN LISTS icon_rows)
    string(REGEX MATCH "\\.icon = \"([A-Za-z0-9_-]+)\"" icon_field "${row}")
    list(APPEND tool_icon_svgs ${PROJECT_SOURCE_DIR}/resources/icons/${CMAKE_MATCH_1}.svg)
  endforeach()
endforeach()
if(NOT tool_icon_svgs)
  message(FATAL_ERROR "no .icon = \"...\" found in ${icon_tables}")
endif()
set(tool_icon_pixels ${CMAKE_CURRENT_BINARY_DIR}/ToolIconPixels.cpp)
add_custom_command(OUTPUT ${tool_icon_pixels}
  COMMAND murava_rasterize_icons ${tool_icon_pixels} 16,24,32 ${tool_icon_svgs}
  DEPENDS murava_rasterize_icons ${tool_icon_svgs} VERBATIM)
target_sources(murava_shell PRIVATE ToolIcons.cpp ${tool_icon_pixels})
murava_warnings(murava_shell)

add_executable(murava main.cpp)
target_link_libraries(murava PRIVATE murava_shell)
murava_warnings(murava)
murava_modules_beside(murava)

install(TARGETS murava RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/murava.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/murava.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
