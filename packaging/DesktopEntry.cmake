# Runs at install time. Writes FOLDER/PROGRAM.desktop for the prefix being installed to.
function(write_desktop_entry program folder)
    get_filename_component(path "${CMAKE_INSTALL_PREFIX}/bin/${program}" ABSOLUTE)
    # The value is unescaped twice, as a string and as a quoted argument; % starts a field code.
    string(REGEX REPLACE [[(["`$])]] [[\\\\\1]] path "${path}")
    string(REPLACE "%" "%%" path "${path}")
    configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${program}.desktop.in" "${folder}/${program}.desktop" @ONLY)
endfunction()
