namespace quorvel { void shell_placeholder() {} }
