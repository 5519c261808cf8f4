# The application's icon, packaging/ferrovane.svg, drawn as a PNG of size by size pixels at
# folder/SIZExSIZE/ferrovane.png, whose path goes to out_var: the desktop embeds some for its
# windows, the package installs them for the desktop entry.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(FERROVANE_ICON_SVG ${CMAKE_CURRENT_LIST_DIR}/../packaging/ferrovane.svg)
cmake_path(NORMAL_PATH FERROVANE_ICON_SVG)

function(ferrovane_icon_png size folder out_var)
  set(png ${folder}/${size}x${size}/ferrovane.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${FERROVANE_ICON_SVG}
    DEPENDS ${FERROVANE_ICON_SVG}
    COMMENT "Icon ${size}x${size}"
    VERBATIM)
  set(${out_var} ${png} PARENT_SCOPE)
endfunction()
