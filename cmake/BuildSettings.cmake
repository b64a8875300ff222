# Validation of the build settings that are compiled into the executable.

function(varnelo_check_build_settings)
    if(VARNELO_SERVICE_HOST STREQUAL "")
        message(FATAL_ERROR
            "VARNELO_SERVICE_HOST is not set. It names the web service's host, optionally with a "
            "port, and must be supplied: cmake -DVARNELO_SERVICE_HOST=app.example.be ... "
            "(make demo and make test supply the local demo service's address).")
    endif()
    if(NOT VARNELO_SERVICE_HOST MATCHES "^([A-Za-z0-9.-]+|\\[[0-9A-Fa-f:.]+\\])(:[0-9]+)?$")
        message(FATAL_ERROR
            "VARNELO_SERVICE_HOST='${VARNELO_SERVICE_HOST}' is not a host name with an optional port.")
    endif()

    string(REGEX REPLACE ":[0-9]+$" "" host "${VARNELO_SERVICE_HOST}")
    set(port "")
    if(VARNELO_SERVICE_HOST MATCHES ":([0-9]+)$")
        set(port "${CMAKE_MATCH_1}")
    endif()
    set(VARNELO_SERVICE_HOSTNAME "${host}" PARENT_SCOPE)
    set(VARNELO_SERVICE_PORT "${port}" PARENT_SCOPE)

    if(NOT VARNELO_PINNED_CERT STREQUAL "")
        # Trusting an extra certificate is for the local demo and test service only.
        if(NOT host MATCHES "^(localhost|127\\.[0-9]+\\.[0-9]+\\.[0-9]+|\\[::1\\])$")
            message(FATAL_ERROR
                "VARNELO_PINNED_CERT may only be used with a loopback service host "
                "(localhost, 127.x.x.x or [::1]); VARNELO_SERVICE_HOST is '${VARNELO_SERVICE_HOST}'.")
        endif()
        if(NOT EXISTS "${VARNELO_PINNED_CERT}")
            message(FATAL_ERROR "VARNELO_PINNED_CERT='${VARNELO_PINNED_CERT}' does not exist.")
        endif()
    endif()
endfunction()
